#!/usr/bin/env bash
# The extension's entry point from contrib/vscode under node (see
# extension_test.js).
# Usage: extension_test.sh TEVRON_BUILD_FOLDER SOURCE_TREE
set -euo pipefail
build=$1 tree=$2
extension=$tree/contrib/vscode
source "$tree/tests/vscode/need_node.sh"
node "$tree/tests/vscode/extension_test.js" "$extension" "$build" "$tree"

#!/usr/bin/env bash
# The .vsix the build made with @vscode/vsce (the file the Debian package
# installs): it holds the extension's own files and the npm packages it runs
# with, and none of the tests' or the build's; unpacked, its own copy of
# vscode-languageclient starts the real tevron-lsp and its build task and
# problem matchers work (extension_test.js), and its declarations hold
# (contributions_test.js).
# Usage: package_test.sh TEVRON_BUILD_FOLDER SOURCE_TREE VSIX
set -euo pipefail
build=$1 tree=$2 vsix=$3
extension=$tree/contrib/vscode
source "$tree/tests/vscode/need_node.sh"
command -v unzip >/dev/null || { echo "unzip not found (Debian package unzip)"; exit 77; }
[[ -f $vsix ]] || { echo "no $vsix: run npm ci in $extension (npm packages), then configure the build again"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$vsix" -d "$work"
failures=0

# The extension's own files, exactly; then the packages below node_modules.
own=$(cd "$work/extension" && find . -path ./node_modules -prune -o -type f -print | sort | tr '\n' ' ')
want='./LICENSE.txt ./extension.js ./language-configuration.json ./package.json ./readme.md ./snippets/tevron.json ./syntaxes/tevron.tmLanguage.json '
[[ $own == "$want" ]] || { printf 'FAIL: the extension files\n  expected: %s\n  got:      %s\n' "$want" "$own"; failures=1; }
modules=$(ls "$work/extension/node_modules" | tr '\n' ' ')
want='semver vscode-jsonrpc vscode-languageclient vscode-languageserver-protocol vscode-languageserver-types '
[[ $modules == "$want" ]] || { printf 'FAIL: the npm packages\n  expected: %s\n  got:      %s\n' "$want" "$modules"; failures=1; }
cmp -s "$work/extension/package.json" "$extension/package.json" ||
  { echo "FAIL: the packaged package.json is not contrib/vscode/package.json"; failures=1; }

node "$tree/tests/vscode/extension_test.js" "$work/extension" "$build" "$tree" || failures=1
node "$tree/tests/vscode/contributions_test.js" "$work/extension" "$build" || failures=1
exit "$failures"

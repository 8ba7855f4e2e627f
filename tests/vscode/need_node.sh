# Sourced by the VS Code tests: they need node and the extension's npm
# packages, which `npm ci` in contrib/vscode installs from its lock file.
command -v node >/dev/null || { echo "node not found (Debian package nodejs)"; exit 77; }
for module in vscode-textmate vscode-oniguruma vscode-languageclient @vscode/vsce; do
  [[ -d $extension/node_modules/$module ]] ||
    { echo "npm package $module missing: run npm ci in $extension (Debian package npm)"; exit 77; }
done

'use strict';
// The VS Code grammar, run by the engine VS Code runs it with
// (vscode-textmate over the Oniguruma WebAssembly build), against the Vim
// syntax file run by the real Vim: over every example and the tricky lines
// of tokens.asm, each character must get the scope of the token kind Vim
// gives it, and no kind where Vim gives none. A few chosen tokens also get
// the scope VS Code themes colour them by (a number's radix too, which Vim
// does not tell apart).
// Usage: node grammar_test.js EXTENSION_FOLDER VIM_GROUPS_FOLDER SOURCE...
// where VIM_GROUPS_FOLDER holds NAME.json from syntax_groups.vim for each
// source.
const fs = require('fs');
const path = require('path');

const [extension, groupsFolder, ...sources] = process.argv.slice(2);
const modules = path.join(extension, 'node_modules');
const textmate = require(path.join(modules, 'vscode-textmate'));
const oniguruma = require(path.join(modules, 'vscode-oniguruma'));

// Each Vim group and the scope its characters carry in VS Code.
const kScopeOfGroup = {
  tevronMnemonic: 'keyword.other.mnemonic.tevron',
  tevronDirective: 'keyword.other.directive.tevron',
  tevronRegister: 'variable.language.register.tevron',
  tevronSfr: 'support.variable.sfr.tevron',
  tevronImmediate: 'keyword.operator.immediate.tevron',
  tevronNumber: 'constant.numeric.',
  tevronString: 'string.quoted.single.tevron',
  tevronLabel: 'entity.name.label.tevron',
  tevronComment: 'comment.line.semicolon.tevron',
  tevronTodo: 'keyword.other.todo.tevron',
};

// Line (1-based) of tokens.asm, the token's text, its first occurrence's
// innermost scope.
const kChosen = [
  [1, 'CPU', 'keyword.other.directive.tevron'],
  [1, "'AT89S52.DEF'", 'string.quoted.single.tevron'],
  [2, 'TODO', 'keyword.other.todo.tevron'],
  [2, 'xxx', 'keyword.other.todo.tevron'],
  [3, 'NOP', 'keyword.other.mnemonic.tevron'],
  [5, '12:', 'entity.name.label.tevron'],
  [5, "'a;b'", 'string.quoted.single.tevron'],
  [9, 'ADDR_1', 'entity.name.label.tevron'],
  [9, '0FFH', 'constant.numeric.hex.tevron'],
  [10, '10', 'constant.numeric.decimal.tevron'],
  [10, '$0A', 'constant.numeric.hex.tevron'],
  [10, '1010B', 'constant.numeric.binary.tevron'],
  [10, '0b', 'constant.numeric.binary.tevron'],
  [10, 'CH', 'constant.numeric.hex.tevron'],
  [10, 'ADDH', 'constant.numeric.hex.tevron'],
  [12, 'L1:', 'entity.name.label.tevron'],
  [12, '@R0', 'variable.language.register.tevron'],
  [13, '@A+DPTR', 'variable.language.register.tevron'],
  [14, '@a+pc', 'variable.language.register.tevron'],
  [17, '#', 'keyword.operator.immediate.tevron'],
  [18, 'P1', 'support.variable.sfr.tevron'],
  [21, 'AB', 'variable.language.register.tevron'],
  [22, 'C', 'variable.language.register.tevron'],
  [23, 'ACC', 'support.variable.sfr.tevron'],
  [35, 'INCLUDE', 'keyword.other.directive.tevron'],
];

function innermostKind(scopes) {
  for (let i = scopes.length - 1; i > 0; --i) {
    if (!scopes[i].startsWith('punctuation.')) return scopes[i];
  }
  return '';
}

async function loadGrammar() {
  const wasm = fs.readFileSync(path.join(modules, 'vscode-oniguruma', 'release', 'onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scopeName) => {
      if (scopeName !== 'source.tevron') return null;
      const file = path.join(extension, 'syntaxes', 'tevron.tmLanguage.json');
      return textmate.parseRawGrammar(fs.readFileSync(file, 'utf8'), file);
    },
  });
  return registry.loadGrammar('source.tevron');
}

// The innermost scope of every character of every line.
function scopesByCharacter(grammar, text) {
  let state = textmate.INITIAL;
  return text.split('\n').map((line) => {
    const result = grammar.tokenizeLine(line, state);
    state = result.ruleStack;
    const kinds = [];
    for (const token of result.tokens) {
      for (let at = token.startIndex; at < Math.min(token.endIndex, line.length); ++at) kinds.push(innermostKind(token.scopes));
    }
    return kinds;
  });
}

let failures = 0;
function fail(message) {
  console.log(`FAIL: ${message}`);
  ++failures;
}

function compareWithVim(source, lines, scopes, seen) {
  const groups = JSON.parse(fs.readFileSync(path.join(groupsFolder, `${path.basename(source)}.json`), 'utf8'));
  if (groups.length !== lines.length) fail(`${source}: Vim saw ${groups.length} lines, the grammar ${lines.length}`);
  groups.forEach((names, index) => {
    const line = lines[index];
    for (let at = 0; at < names.length; ++at) {
      const want = names[at] ? kScopeOfGroup[names[at]] : '';
      if (want === undefined) { fail(`${source}:${index + 1}: Vim group ${names[at]} has no scope here`); return; }
      const got = scopes[index][at] || '';
      if (want ? !got.startsWith(want) : got !== '') {
        fail(`${source}:${index + 1}:${at + 1}: "${line}" at "${line.slice(at)}": Vim says ${names[at] || 'nothing'}, the grammar ${got || 'nothing'}`);
        return;
      }
      if (names[at]) seen.add(names[at]);
    }
  });
}

// Where the token stands as a whole word (C in "CPL C", not in CPL).
function indexOfWord(line, token) {
  const escaped = token.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const match = new RegExp(`(?<![A-Za-z0-9_])${escaped}(?![A-Za-z0-9_])`).exec(line);
  return match ? match.index : -1;
}

function checkChosen(lines, scopes) {
  for (const [number, token, want] of kChosen) {
    const at = indexOfWord(lines[number - 1], token);
    if (at < 0) { fail(`tokens.asm:${number} has no "${token}"`); continue; }
    for (let i = at; i < at + token.length; ++i) {
      if (scopes[number - 1][i] !== want) {
        fail(`tokens.asm:${number}: "${token}" is ${scopes[number - 1][i] || 'nothing'}, not ${want}`);
        break;
      }
    }
  }
}

(async () => {
  const grammar = await loadGrammar();
  const seen = new Set();
  for (const source of sources) {
    const text = fs.readFileSync(source, 'latin1').replace(/\r?\n$/, '').replace(/\r/g, '');
    const lines = text.split('\n');
    const scopes = scopesByCharacter(grammar, text);
    compareWithVim(source, lines, scopes, seen);
    if (path.basename(source) === 'tokens.asm') checkChosen(lines, scopes);
  }
  // The comparison means something only if every kind was met.
  for (const group of Object.keys(kScopeOfGroup)) {
    if (!seen.has(group)) fail(`no source holds a token of ${group}`);
  }
  console.log(`${sources.length} sources, ${seen.size} token kinds compared with Vim`);
  process.exit(failures ? 1 : 0);
})().catch((error) => {
  console.log(error.stack);
  process.exit(1);
});

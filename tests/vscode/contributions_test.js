'use strict';
// What the extension's package.json declares, taken as VS Code takes it:
// the language's firstLine pattern (a JavaScript regular expression over
// the file's first line) knows a main source by its CPU line, as Vim's
// detection does, and nothing else; the snippet's skeleton, with its
// placeholders at their defaults, is assembled by the real program
// without an error or a warning.
// Usage: node contributions_test.js EXTENSION_FOLDER TEVRON_BUILD_FOLDER
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [extension, build] = process.argv.slice(2).map((folder) => path.resolve(folder));
const manifest = JSON.parse(fs.readFileSync(path.join(extension, 'package.json'), 'utf8'));

let failures = 0;
function fail(message) {
  console.log(`FAIL: ${message}`);
  ++failures;
}

// A first line, and whether it makes the file a tevron source.
const kFirstLines = [
  ['CPU 8051.DEF', true],
  ['CPU AT89S52.DEF', true],
  ['cpu at89s52.def', true],
  ["CPU 'AT89S52.DEF' ; the chip", true],
  ['CPU\tAT89C2051.DEF\t', true],
  ['  CPU 8051.DEF', false],  // the CPU line stands in column 1
  ['CPU 8051.DEF\r', true],
  ['; blink.asm', false],
  ['        MOV A,#1', false],
  ['CPU 8051', false],
  ['CPU 8051.DEF EXTRA', false],
  ['$MOD51', false],
  ['#include <8051.h>', false],
  ['.include "m8def.inc"', false],
  ['CPU "8051.def"', false],
];

function checkFirstLine() {
  const languages = manifest.contributes.languages.filter((language) => language.id === 'tevron');
  if (languages.length !== 1) { fail('package.json declares no language tevron'); return; }
  // VS Code reads the line without its line break.
  const pattern = new RegExp(languages[0].firstLine);
  for (const [line, want] of kFirstLines) {
    if (pattern.test(line.replace(/\r$/, '')) !== want) fail(`first line ${JSON.stringify(line)}: ${want ? 'not ' : ''}taken for tevron`);
  }
  const examples = path.join(__dirname, '..', '..', 'examples');
  for (const example of fs.readdirSync(examples).filter((name) => name.endsWith('.asm'))) {
    const first = fs.readFileSync(path.join(examples, example), 'latin1').split(/\r?\n/)[0];
    if (!pattern.test(first)) fail(`${example}: its first line ${JSON.stringify(first)} is not taken for tevron`);
  }
}

// The snippet's text as VS Code inserts it when every placeholder keeps
// its default.
function expanded(body) {
  return body.map((line) => line.replace(/\$\{\d+:([^}]*)\}/g, '$1').replace(/\$\d+/g, '')).join('\r\n') + '\r\n';
}

function checkSnippets() {
  for (const { path: file } of manifest.contributes.snippets) {
    const snippets = JSON.parse(fs.readFileSync(path.join(extension, file), 'utf8'));
    for (const [name, snippet] of Object.entries(snippets)) {
      const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tevron-snippet-'));
      try {
        fs.writeFileSync(path.join(work, 'SKELETON.ASM'), expanded(snippet.body), 'latin1');
        const run = childProcess.spawnSync(path.join(build, 'tevron'), ['--diagnostics=gnu', '/W', '/H', 'SKELETON.ASM'],
                                           { cwd: work, encoding: 'latin1' });
        if (run.status !== 0 || /: (error|warning) /.test(run.stderr)) {
          fail(`snippet "${name}" does not assemble cleanly: exit ${run.status}\n${run.stderr}`);
        }
      } finally {
        fs.rmSync(work, { recursive: true, force: true });
      }
    }
  }
}

checkFirstLine();
checkSnippets();
console.log(`${kFirstLines.length} first lines, ${failures} failures`);
process.exit(failures ? 1 : 0);

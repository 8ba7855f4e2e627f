'use strict';
// The extension's entry point under node, with the stand-in `vscode`
// module of vscode_stub.js and the real vscode-languageclient:
// - activate() starts the real tevron-lsp, found on PATH by default or at
//   tevron.server.path, with no argument (the server takes none), and the
//   client's initialize request gets the server's answer; deactivate()
//   shuts it down and it exits with 0;
// - with an example with an error open, the client gets the server's
//   diagnostics and gives them to VS Code: the error over its whole line,
//   with its number and the run's text and detail, and an error of an
//   included file on that file and on the INCLUDE line;
// - the build task for the current file runs the real tevron, and the
//   extension's problem matchers, applied to its output as VS Code applies
//   them, give each error and warning at its file and line.
// Usage: node extension_test.js EXTENSION_FOLDER TEVRON_BUILD_FOLDER SOURCE_TREE
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { installVscode } = require('./vscode_stub');

const [extension, build, tree] = process.argv.slice(2).map((folder) => path.resolve(folder));
const settings = {};
const { vscode, recorded } = installVscode(settings);

let failures = 0;
let checks = 0;
function expect(what, got, want) {
  ++checks;
  const [gotText, wantText] = [JSON.stringify(got), JSON.stringify(want)];
  if (gotText !== wantText) {
    console.log(`FAIL: ${what}\n  expected: ${wantText}\n  got:      ${gotText}`);
    ++failures;
  }
}

// Every process the language client starts, and what it answers.
const started = [];
const spawn = childProcess.spawn;
childProcess.spawn = function (command, args, options) {
  const child = spawn.call(this, command, args, options);
  const record = { command, args, answer: '', exit: new Promise((resolve) => child.on('exit', resolve)) };
  child.stdout.on('data', (data) => { record.answer += data.toString(); });
  started.push(record);
  return child;
};

async function startAndStop(what, wantCommand) {
  started.length = 0;
  const main = require(extension);
  await main.activate({ subscriptions: [], extensionPath: extension });
  expect(`${what}: processes started`, started.map((s) => [s.command, s.args]), [[wantCommand, []]]);
  expect(`${what}: error messages`, recorded.errors, []);
  if (!started.length) return;
  expect(`${what}: the server answered initialize`, /"result":\{"capabilities":/.test(started[0].answer) &&
         /"serverInfo":\{"name":"tevron-lsp"/.test(started[0].answer), true);
  await main.deactivate();
  expect(`${what}: server's exit code`, await started[0].exit, 0);
}

// The problems VS Code makes of the task's output: each line through each
// matcher of the task, the file resolved as fileLocation says.
function problems(output, matcherNames, activeFile) {
  const matchers = require(path.join(extension, 'package.json')).contributes.problemMatchers;
  const found = [];
  for (const line of output.split(/\r?\n/)) {
    for (const name of matcherNames) {
      const matcher = matchers.find((m) => `$${m.name}` === name);
      const pattern = matcher.pattern;
      const match = new RegExp(pattern.regexp).exec(line);
      if (!match) continue;
      const [mode, folder] = matcher.fileLocation;
      const base = folder.replace('${fileDirname}', path.dirname(activeFile));
      const named = match[pattern.file];
      const file = mode === 'autoDetect' && path.isAbsolute(named) ? named : path.join(base, named);
      found.push([path.relative(path.dirname(activeFile), file), pattern.line ? Number(match[pattern.line]) : 0,
                  match[pattern.severity], match[pattern.code], match[pattern.message]]);
    }
  }
  return found;
}

function runTask(task) {
  const { process: program, args, options } = task.execution;
  const run = childProcess.spawnSync(program, args, { cwd: options.cwd, encoding: 'latin1' });
  return run.stdout + run.stderr;
}

// Waits for the client to hand VS Code the diagnostics of a file; the
// server sends them when the document is opened.
async function diagnosticsOf(file) {
  for (let tries = 0; tries < 400 && !recorded.diagnostics.has(file); ++tries) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return recorded.diagnostics.get(file);
}

// What the editor shows: an open document (its text as in the editor, not
// saved), the files on disk beside it, and for each file the diagnostics
// the client hands VS Code: line, character, end line, end character (lines
// from 1), severity (0 Error, 1 Warning), code, source, text.
const kBlink = fs.readFileSync(path.join(tree, 'examples', 'blink.asm'), 'latin1');
const kOpenDocuments = [
  {
    what: 'blink.asm with a misspelt name',
    open: ['blink.asm', kBlink.replace('ACALL DELAY', 'ACALL DELAI')],
    disk: { 'blink.asm': kBlink },
    shown: {
      'blink.asm': [[14, 0, 14, 66, 0, 18, 'tevron', 'Niezdefiniowana etykieta\nnieznana nazwa: DELAI']],
    },
  },
  {
    what: 'a main source whose included file has the error',
    open: ['TOP.ASM', 'CPU 8051.DEF\r\n    NOP\r\nINCLUDE PART.INC\r\n    END\r\n'],
    disk: { 'PART.INC': '    NOP\r\n    MOV A,MISSING\r\n' },
    // On the included file's line, and on the INCLUDE line of the source.
    shown: {
      'TOP.ASM': [[3, 0, 3, 16, 0, 18, 'tevron',
                   'W dolaczonym zbiorze PART.INC, linia 2: Niezdefiniowana etykieta\nnieznana nazwa: MISSING']],
      'PART.INC': [[2, 0, 2, 17, 0, 18, 'tevron', 'Niezdefiniowana etykieta\nnieznana nazwa: MISSING']],
    },
  },
  {
    what: 'a warning of /W, which the source does not ask for',
    open: ['WARN.ASM', 'CPU 8051.DEF\r\nNOP\r\n    END\r\n'],
    disk: {},
    shown: {
      'WARN.ASM': [[2, 0, 2, 3, 1, 5, 'tevron', 'Mnemonik lub dyrektywa w kolumnie 1 jest etykieta\n' +
                    'NOP w kolumnie 1 definiuje etykiete NOP; rozkaz lub dyrektywe poprzedz spacja albo TAB']],
    },
  },
];

async function checkEditorShows({ what, open: [name, text], disk, shown: want }) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tevron-vscode-'));
  try {
    fs.copyFileSync(path.join(tree, 'examples', '8051.DEF'), path.join(work, '8051.DEF'));
    for (const [file, contents] of Object.entries(disk)) fs.writeFileSync(path.join(work, file), contents, 'latin1');
    const file = path.join(work, name);
    vscode.workspace.textDocuments = [{
      uri: vscode.Uri.file(file), fileName: file, languageId: 'tevron', version: 1, isClosed: false,
      isUntitled: false, getText: () => text,
    }];
    recorded.diagnostics.clear();
    const main = require(extension);
    await main.activate({ subscriptions: [], extensionPath: extension });
    const shown = {};
    for (const shownFile of Object.keys(want)) {
      shown[shownFile] = ((await diagnosticsOf(path.join(work, shownFile))) || []).map((d) => [
        d.range.start.line + 1, d.range.start.character, d.range.end.line + 1, d.range.end.character, d.severity, d.code,
        d.source, d.message]);
    }
    expect(`what the editor shows for ${what}`, shown, want);
    await main.deactivate();
  } finally {
    vscode.workspace.textDocuments = [];
    fs.rmSync(work, { recursive: true, force: true });
  }
}

const kSources = {
  'MAIN.ASM': '; a mistake in the main source\r\nCPU 8051.DEF\r\n    MOV A,#1\r\n    MOVE A,#2\r\n    END\r\n',
  'TOP.ASM': 'CPU 8051.DEF\r\n    NOP\r\nINCLUDE PART.INC\r\n    END\r\n',
  'PART.INC': '    NOP\r\n    MOV A,MISSING\r\n',
  'NODEF.ASM': 'CPU NOSUCH.DEF\r\n    END\r\n',
  'BADDEF.ASM': 'CPU BAD.DEF\r\n    END\r\n',
  'BAD.DEF': 'A broken chip\r\n*\r\nX EQU\r\n',
  'WARN.ASM': 'CPU 8051.DEF\r\nNOP\r\n    LJMP 10000H\r\n    END\r\n',
  'GOOD.ASM': 'CPU 8051.DEF\r\n    NOP\r\n    END\r\n',
  'OUT.ASM': 'CPU 8051.DEF\r\n    NOP\r\n    END\r\n',
};

// The source, then each problem: file (from the source's folder), line,
// severity, code, text.
const kProblems = [
  ['MAIN.ASM', [['MAIN.ASM', 4, 'error', '12', 'Nieznany mnemonik [nieznany mnemonik: MOVE]']]],
  ['TOP.ASM', [['PART.INC', 2, 'error', '18', 'Niezdefiniowana etykieta [nieznana nazwa: MISSING]']]],
  ['NODEF.ASM', [['NODEF.ASM', 1, 'error', '6', null]]],
  ['BADDEF.ASM', [['BAD.DEF', 3, 'error', '8',
                   'Blad w deklaracji EQU w zbiorze definicyjnym ! [wiersz: X EQU; oczekiwano: NAZWA EQU WARTOSC]']]],
  ['WARN.ASM', [['WARN.ASM', 2, 'warning', '5', null], ['WARN.ASM', 3, 'warning', null, null]]],
  ['GOOD.ASM', []],
  // The output file cannot be written: a problem on that file, no line.
  ['OUT.ASM', [['OUT.HEX', 0, 'error', '100', 'Blad zapisu zbioru "OUT.HEX" !']]],
];

function checkBuildTask() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tevron-vscode-'));
  try {
    fs.copyFileSync(path.join(tree, 'examples', '8051.DEF'), path.join(work, '8051.DEF'));
    for (const [name, text] of Object.entries(kSources)) fs.writeFileSync(path.join(work, name), text, 'latin1');
    fs.mkdirSync(path.join(work, 'OUT.HEX'));
    const provider = recorded.taskProviders.tevron;
    expect('a task provider for the type tevron', typeof provider, 'object');
    if (!provider) return;
    const activate = (file, languageId) => {
      vscode.window.activeTextEditor = { document: { languageId, uri: vscode.Uri.file(file) } };
    };
    activate(path.join(work, 'GOOD.ASM'), 'plaintext');
    expect('no task for a file of another language', provider.provideTasks().length, 0);
    for (const [source, want] of kProblems) {
      const file = path.join(work, source);
      activate(file, 'tevron');
      const tasks = provider.provideTasks();
      expect(`${source}: one build task`, tasks.map((t) => [t.name, t.group && t.group.id]),
             [[`assemble ${source}`, 'build']]);
      const task = tasks[0];
      expect(`${source}: the command line`, [task.execution.process, task.execution.args, task.execution.options.cwd],
             [settings['tevron.assembler.path'], ['--diagnostics=gnu', '/W', '/H', '/L', file], work]);
      const got = problems(runTask(task), task.problemMatchers, file);
      // null: the text is long or the code is a warning's; it is not compared.
      const shown = got.map((problem, p) => problem.map((field, f) => (want[p] && want[p][f] === null ? null : field)));
      expect(`${source}: problems`, shown, want);
    }
    const resolved = provider.resolveTask({ definition: { type: 'tevron' } });
    expect('a task of tasks.json assembles the current file', resolved.execution.args.slice(-1), [path.join(work, 'OUT.ASM')]);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

(async () => {
  // By default the server is found on PATH.
  process.env.PATH = `${build}${path.delimiter}${process.env.PATH}`;
  await startAndStop('server on PATH', 'tevron-lsp');
  settings['tevron.server.path'] = path.join(build, 'tevron-lsp');
  settings['tevron.assembler.path'] = path.join(build, 'tevron');
  await startAndStop('server at tevron.server.path', path.join(build, 'tevron-lsp'));
  for (const document of kOpenDocuments) await checkEditorShows(document);
  checkBuildTask();
  console.log(`${checks} checks, ${failures} failed`);
  process.exit(failures ? 1 : 0);
})().catch((error) => {
  console.log(error.stack);
  process.exit(1);
});

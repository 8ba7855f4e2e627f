'use strict';
// The extension's whole code: it starts the language server tevron-lsp,
// which assembles every open buffer with the real assembler and reports
// the run's error and warnings, and it offers a build task that runs the
// command-line program in its one-line form for the problem matcher.
const path = require('path');
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

const kLanguage = 'tevron';

// The server speaks on its standard input and output and takes no
// arguments. No transport is named: with one, the client would add a
// "--stdio" argument, which tevron-lsp does not know.
function serverOptions(settings) {
  return { command: settings.get('server.path', 'tevron-lsp') || 'tevron-lsp', args: [] };
}

function clientOptions() {
  return {
    documentSelector: [{ language: kLanguage }],
    diagnosticCollectionName: kLanguage,
  };
}

// The build task: the current file, assembled in its folder as Vim's :make
// does, where the program writes the HEX file and the listing. Every
// message names its file as the program opened it, from that folder (an
// included or definition file found beside the source by its bare name),
// so the problem matchers resolve names from the current file's folder.
// The file is given by its absolute path, which the program takes for a
// file name and not an option since the file exists.
function assembleTask(file, scope, settings, definition = { type: kLanguage }) {
  const program = settings.get('assembler.path', 'tevron') || 'tevron';
  const options = settings.get('assembler.options', ['/W', '/H', '/L']);
  const execution = new vscode.ProcessExecution(program, ['--diagnostics=gnu', ...options, file], {
    cwd: path.dirname(file),
  });
  const task = new vscode.Task(definition, scope, `assemble ${path.basename(file)}`, kLanguage, execution,
                               ['$tevron', '$tevron-file']);
  task.group = vscode.TaskGroup.Build;
  return task;
}

function activeSource() {
  const editor = vscode.window.activeTextEditor;
  if (!editor || editor.document.languageId !== kLanguage || editor.document.uri.scheme !== 'file') return undefined;
  return editor.document.uri;
}

function taskForActiveSource(definition) {
  const source = activeSource();
  if (!source) return undefined;
  const scope = vscode.workspace.getWorkspaceFolder(source) || vscode.TaskScope.Workspace;
  return assembleTask(source.fsPath, scope, vscode.workspace.getConfiguration(kLanguage, source), definition);
}

const taskProvider = {
  provideTasks() {
    const task = taskForActiveSource();
    return task ? [task] : [];
  },
  // A task of tasks.json ({"type": "tevron"}) assembles the current file too.
  resolveTask(task) {
    return taskForActiveSource(task.definition);
  },
};

let client;

function activate(context) {
  const settings = vscode.workspace.getConfiguration(kLanguage);
  client = new LanguageClient(kLanguage, 'tevron-lsp', serverOptions(settings), clientOptions());
  context.subscriptions.push(vscode.tasks.registerTaskProvider(kLanguage, taskProvider));
  return client.start().catch((error) => {
    vscode.window.showErrorMessage(`tevron-lsp did not start (${serverOptions(settings).command}): ${error.message}. ` +
                                   'Set tevron.server.path to the program.');
  });
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };

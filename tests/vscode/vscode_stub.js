'use strict';
// A stand-in for the `vscode` module, which only VS Code itself provides.
// What the extension uses is written out, recording what it is given; the
// rest of the API that vscode-languageclient touches (classes it extends,
// events it subscribes to, providers it registers) is an inert object that
// accepts any use. It proves nothing about VS Code: it lets the extension
// and the real language client run under node against the real server.
const Module = require('module');

function inert() {
  const cache = new Map();
  const target = function () {};
  return new Proxy(target, {
    get(object, key) {
      if (key === 'then') return undefined;  // not a promise
      if (key === Symbol.iterator) return function* () {};
      if (key === Symbol.toPrimitive) return () => '';
      if (key === 'prototype') return object.prototype;
      if (!cache.has(key)) cache.set(key, inert());
      return cache.get(key);
    },
    apply() { return inert(); },
    construct() { return inert(); },
  });
}

class Disposable {
  constructor(callOnDispose) { this.callOnDispose = callOnDispose; }
  static from(...items) { return new Disposable(() => items.forEach((item) => item && item.dispose && item.dispose())); }
  dispose() { if (this.callOnDispose) this.callOnDispose(); }
}

class EventEmitter {
  constructor() {
    this.listeners = [];
    this.event = (listener) => {
      this.listeners.push(listener);
      return new Disposable(() => { this.listeners = this.listeners.filter((l) => l !== listener); });
    };
  }
  fire(value) { this.listeners.forEach((listener) => listener(value)); }
  dispose() { this.listeners = []; }
}

function event() { return () => new Disposable(); }

// The classes the client makes the server's diagnostics of.
class Position { constructor(line, character) { Object.assign(this, { line, character }); } }
class Range {
  // (start, end) or (startLine, startCharacter, endLine, endCharacter)
  constructor(...at) {
    const [start, end] = at.length === 4 ? [new Position(at[0], at[1]), new Position(at[2], at[3])] : at;
    Object.assign(this, { start, end });
  }
}
class Diagnostic { constructor(range, message, severity) { Object.assign(this, { range, message, severity }); } }
class Location { constructor(uri, range) { Object.assign(this, { uri, range }); } }
class DiagnosticRelatedInformation { constructor(location, message) { Object.assign(this, { location, message }); } }
class CancellationTokenSource {
  constructor() { this.token = { isCancellationRequested: false, onCancellationRequested: event() }; }
  cancel() { this.token.isCancellationRequested = true; }
  dispose() {}
}
const DiagnosticSeverity = { Error: 0, Warning: 1, Information: 2, Hint: 3 };

function uri(text) {
  return { scheme: text.split(':')[0], fsPath: decodeURIComponent(text.replace(/^file:\/\//, '')), toString: () => text };
}

function makeVscode(settings) {
  // diagnostics: each file's path and what the client set for it.
  const recorded = { taskProviders: {}, errors: [], output: [], diagnostics: new Map() };
  const diagnosticCollection = (name) => ({
    name,
    set: (target, list) => { recorded.diagnostics.set(target.fsPath, list || []); },
    delete: (target) => { recorded.diagnostics.delete(target.fsPath); },
    clear: () => recorded.diagnostics.clear(),
    get: (target) => recorded.diagnostics.get(target.fsPath),
    has: (target) => recorded.diagnostics.has(target.fsPath),
    forEach: (callback) => recorded.diagnostics.forEach((list, file) => callback(uri(`file://${file}`), list)),
    dispose() {},
  });
  const outputChannel = () => ({
    name: 'output', append: (text) => recorded.output.push(text), appendLine: (text) => recorded.output.push(`${text}\n`),
    clear() {}, show() {}, hide() {}, dispose() {}, replace() {},
    info: (text) => recorded.output.push(text), warn: (text) => recorded.output.push(text),
    error: (text) => recorded.output.push(text), debug() {}, trace() {}, logLevel: 2, onDidChangeLogLevel: event(),
  });
  const explicit = {
    version: '1.82.0',
    Disposable,
    EventEmitter,
    ProcessExecution: class { constructor(process, args, options) { Object.assign(this, { process, args, options }); } },
    Task: class {
      constructor(definition, scope, name, source, execution, problemMatchers) {
        Object.assign(this, { definition, scope, name, source, execution, problemMatchers });
      }
    },
    TaskGroup: { Build: { id: 'build' } },
    TaskScope: { Global: 1, Workspace: 2 },
    CancellationTokenSource, Position, Range, Diagnostic, Location, DiagnosticRelatedInformation, DiagnosticSeverity,
    Uri: { file: (fsPath) => uri(`file://${fsPath}`), parse: uri },
    languages: new Proxy({
      createDiagnosticCollection: diagnosticCollection,
      // The client asks whether a document is one its selector names.
      match: (selector, document) => (selector.some((entry) => entry.language === document.languageId) ? 10 : 0),
    }, { get: (object, key) => (key in object ? object[key] : inert()[key]) }),
    workspace: new Proxy({
      getConfiguration: (section) => ({
        get: (key, fallback) => (settings[`${section}.${key}`] !== undefined ? settings[`${section}.${key}`] : fallback),
        has: () => false, inspect: () => undefined, update: async () => {},
      }),
      getWorkspaceFolder: () => undefined,
      workspaceFolders: undefined,
      textDocuments: [],
      notebookDocuments: [],
      onDidOpenTextDocument: event(), onDidCloseTextDocument: event(), onDidChangeTextDocument: event(),
      onDidSaveTextDocument: event(), onWillSaveTextDocument: event(), onDidChangeConfiguration: event(),
      onDidChangeWorkspaceFolders: event(), onDidOpenNotebookDocument: event(), onDidCloseNotebookDocument: event(),
      onDidChangeNotebookDocument: event(), onDidSaveNotebookDocument: event(),
    }, { get: (object, key) => (key in object ? object[key] : inert()[key]) }),
    window: new Proxy({
      activeTextEditor: undefined,
      visibleTextEditors: [],
      createOutputChannel: outputChannel,
      showErrorMessage: async (text) => { recorded.errors.push(text); },
      showWarningMessage: async (text) => { recorded.errors.push(text); },
      showInformationMessage: async () => undefined,
      onDidChangeActiveTextEditor: event(), onDidChangeVisibleTextEditors: event(),
    }, { get: (object, key) => (key in object ? object[key] : inert()[key]) }),
    tasks: {
      registerTaskProvider: (type, provider) => { recorded.taskProviders[type] = provider; return new Disposable(); },
    },
    env: { language: 'en', appName: 'node', machineId: 'test', sessionId: 'test', uriScheme: 'vscode' },
  };
  const vscode = new Proxy(explicit, { get: (object, key) => (key in object ? object[key] : inert()[key]) });
  return { vscode, recorded };
}

// Makes require('vscode') give the stand-in from now on.
function installVscode(settings) {
  const made = makeVscode(settings);
  const load = Module._load;
  Module._load = function (request, ...rest) {
    return request === 'vscode' ? made.vscode : load.call(this, request, ...rest);
  };
  return made;
}

module.exports = { installVscode };

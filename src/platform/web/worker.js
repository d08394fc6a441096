// The worker's side of the page (appended to the module's script): holds
// the chosen file, feeds it to the scorer in slices read here, gathers
// results.dat's bytes into a Blob as they come, and answers the page's
// questions about the results table. The page ends the worker to cancel.
(function () {
  'use strict';
  const reader = new FileReaderSync();
  const kSlice = 16 << 20;  // read from the file at a time, for a pass (fewer reads are faster)
  const kRowSlice = 64 << 10;  // for a row read again
  let file = null;
  let slice = null;  // the bytes read last, and where in the file they start
  let sliceAt = 0;
  let told = -1;  // the last percent told
  let results = null;  // a Blob, made of the pieces
  let pieces = [];
  const gathered = new Uint8Array(16 << 20);
  let gatheredSize = 0;
  let run = 0;  // the scorer's run, once scored
  let ready = false;
  const waiting = [];

  function progress(stage, at) {
    const percent = file.size > 0 ? Math.floor((100 * at) / file.size) : 100;
    if (percent !== told) {
      told = percent;
      postMessage({ type: 'progress', stage: stage, percent: percent });
    }
  }

  Module.readSlice = function (data, size, at, stage) {
    try {
      if (!slice || at < sliceAt || at >= sliceAt + slice.length) {
        if (at >= file.size) return 0;
        const end = Math.min(file.size, at + (stage === 3 ? kRowSlice : kSlice));
        slice = new Uint8Array(reader.readAsArrayBuffer(file.slice(at, end)));
        sliceAt = at;
        if (slice.length === 0) return 0;
      }
      const from = at - sliceAt;
      const count = Math.min(size, slice.length - from);
      HEAPU8.set(slice.subarray(from, from + count), data);
      if (stage < 3) progress(stage, at + count);
      return count;
    } catch (error) {
      return -1;
    }
  };

  // The results gather in one buffer, which becomes a Blob of its own when
  // full (the browser keeps the Blobs' bytes, not this worker) and is used
  // again; the Blobs join in one at the end.
  Module.takeResults = function (data, size) {
    while (size > 0) {
      const count = Math.min(size, gathered.length - gatheredSize);
      gathered.set(HEAPU8.subarray(data, data + count), gatheredSize);
      gatheredSize += count;
      data += count;
      size -= count;
      if (gatheredSize === gathered.length) keepGathered();
    }
  };

  function keepGathered() {
    if (gatheredSize > 0) pieces.push(new Blob([gathered.subarray(0, gatheredSize)]));
    gatheredSize = 0;
  }

  function fold() {
    keepGathered();
    results = new Blob(pieces, { type: 'text/plain' });
    pieces = [];
  }

  // A copy of `text` in the module's memory, to be freed.
  function textInMemory(text) {
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  }

  function score(message) {
    file = message.file;
    slice = null;
    told = -1;
    results = null;
    pieces = [];
    gatheredSize = 0;
    const started = performance.now();
    const name = textInMemory(message.name);
    run = _scoreContestPage(name, message.windowsLineEnds ? 1 : 0);
    _free(name);
    const status = _pageRunStatus(run);
    if (status === 0) fold();
    postMessage({
      type: 'scored',
      status: status,
      out: UTF8ToString(_pageRunOut(run)),
      err: UTF8ToString(_pageRunErr(run)),
      diagnostics: UTF8ToString(_pageRunDiagnostics(run)),
      results: status === 0 ? results : null,
      took: performance.now() - started,
    });
    results = null;
    if (status !== 0) return;
    slice = null;
    told = -1;
    const rows = _pageReadRows(run);
    postMessage({ type: 'table', total: rows });
  }

  function rows(message) {
    if (message.query !== undefined) {
      slice = null;
      told = -1;
      const query = textInMemory(message.query);
      const found = _pageSearchRows(run, query);
      _free(query);
      if (found < 0) throw new Error('the file could not be read again');
    }
    const json = _pageRows(run, message.byPlace ? 1 : 0, message.first, message.count);
    if (!json) throw new Error('the file could not be read again');
    postMessage({ type: 'rows', asked: message.asked, rows: UTF8ToString(json) });
  }

  function answer(message) {
    try {
      if (message.type === 'score') score(message);
      else if (message.type === 'rows') rows(message);
    } catch (error) {
      postMessage({ type: 'failed', message: String((error && error.message) || error) });
    }
  }

  onmessage = function (event) {
    if (ready) answer(event.data);
    else waiting.push(event.data);
  };
  Module.onAbort = function (what) {
    postMessage({ type: 'failed', message: String(what) });
  };
  function start() {
    ready = true;
    postMessage({ type: 'ready' });
    while (waiting.length) answer(waiting.shift());
  }
  if (runtimeInitialized) start();
  else Module.onRuntimeInitialized = start;
})();

// The worker's side of the page (appended to the module's script): holds
// the chosen file, feeds it to the scorer in slices, gathers results.dat's
// bytes into a Blob as they come, and answers the page's questions about
// the results table. The page ends the worker to cancel.
(function () {
  'use strict';
  const reader = new FileReaderSync();
  const kSlice = 8 << 20;  // read from the file at a time, for a pass
  const kFirstSlice = 1 << 20;  // a pass's first, which the scorer waits for (see sliceEnd)
  // The scoring's slices asked for at once: the browser reads them side by
  // side, faster, but holds more meanwhile; a pass for the table asks one.
  const kAhead = 4;
  const kRowSlice = 64 << 10;  // for a row read again
  let file = null;
  let slice = null;  // the bytes read last, and where in the file they start
  let sliceAt = 0;
  let ahead = [];  // the slices asked for next in a pass: where each starts, and its bytes to come
  let told = -1;  // the last percent told
  let results = null;  // a Blob, made of the pieces
  let pieces = [];
  let checks = [];  // whether the browser kept each piece, to come
  const kPiece = 4 << 20;  // handed over as it fills: what is left at the end is short
  let gathered = new Uint8Array(kPiece);
  let gatheredSize = 0;
  let run = 0;  // the scorer's run, once scored
  let ready = false;
  const waiting = [];

  let warming = false;  // scoring the made-up contest of warmUp(), which tells nothing
  // Where results.dat is scored again into a file the organiser chose: the
  // file's stream, its writes to come, how many are queued, and the first error.
  let sink = null;
  const kQueued = 4;  // writes queued at most before the scoring waits for them
  let scored = { name: '', windowsLineEnds: 0 };  // as the contest held was scored
  function progress(stage, at) {
    if (warming) return;
    if (sink && stage === 0) stage = 4;
    const percent = file.size > 0 ? Math.floor((100 * at) / file.size) : 100;
    if (percent !== told) {
      told = percent;
      postMessage({ type: 'progress', stage: stage, percent: percent });
    }
  }

  // A pass's slices are read by a worker of its own, the next few while the
  // scorer takes this one (one read at a time goes at a third of the speed
  // of four side by side), and handed over (not copied); the scorer waits
  // for each where it is not there yet (its run is paused, not this
  // worker's thread, so that the browser can give the slices taken back).
  // Where a worker cannot start one, the slices are read here.
  function helper(main) {
    try {
      return new Worker(URL.createObjectURL(
          new Blob(['(' + main.toString() + ')()'], { type: 'text/javascript' })));
    } catch (error) {
      return null;
    }
  }
  function readAhead() {
    onmessage = function (event) {
      const asked = event.data;
      asked.file.slice(asked.at, asked.end).arrayBuffer().then(
          (bytes) => postMessage({ id: asked.id, bytes: bytes }, [bytes]),
          () => postMessage({ id: asked.id, bytes: null }));  // the file cannot be read
    };
  }
  let lastAsked = 0;
  const asked = new Map();  // by id: what each asked, and whom to hand the bytes
  let readerWorker = helper(readAhead);
  if (readerWorker) {
    readerWorker.onmessage = function (event) {
      const ask = asked.get(event.data.id);
      asked.delete(event.data.id);
      ask.resolve(event.data.bytes);
    };
    readerWorker.onerror = function (event) {
      event.preventDefault();
      readerWorker = null;
      for (const ask of asked.values()) ask.resolve(readNow(ask.at, ask.end));
      asked.clear();
    };
  }

  // The bytes from `at` to `end`, or null where the file cannot be read.
  function readNow(at, end) {
    try {
      return reader.readAsArrayBuffer(file.slice(at, end));
    } catch (error) {
      return null;
    }
  }

  // The same, to come.
  function readLater(at, end) {
    if (!readerWorker) return Promise.resolve(readNow(at, end));
    return new Promise(function (resolve) {
      const id = ++lastAsked;
      asked.set(id, { at: at, end: end, resolve: resolve });
      readerWorker.postMessage({ id: id, file: file, at: at, end: end });
    });
  }

  // Where a pass's slice from `at` ends: the first short, so that the
  // scorer soon has it, and each after as long as those before, up to kSlice.
  function sliceEnd(at) {
    return Math.min(file.size, at + Math.min(kSlice, Math.max(kFirstSlice, at)));
  }

  // Copies what the slice holds from `at` on to `data`.
  function fromSlice(data, size, at, stage) {
    const from = at - sliceAt;
    const count = Math.min(size, slice.length - from);
    HEAPU8.set(slice.subarray(from, from + count), data);
    if (stage < 3) progress(stage, at + count);
    return count;
  }

  Module.readSlice = function (data, size, at, stage) {
    // Called again as the run goes on after a pause: what the pause gave.
    if (Asyncify.state === Asyncify.State.Rewinding) return Asyncify.handleSleep(function () {});
    try {
      if (slice && at >= sliceAt && at < sliceAt + slice.length) {
        return fromSlice(data, size, at, stage);
      }
      slice = null;
      if (at >= file.size) return 0;
      if (stage === 3) {
        const bytes = readNow(at, Math.min(file.size, at + kRowSlice));
        if (!bytes) return -1;
        slice = new Uint8Array(bytes);
        sliceAt = at;
        return slice.length === 0 ? 0 : fromSlice(data, size, at, stage);
      }
      if (!ahead.length || ahead[0].at !== at) {
        ahead = [{ at: at, bytes: readLater(at, sliceEnd(at)) }];
      }
      const coming = ahead.shift().bytes;
      while (ahead.length < (stage === 0 ? kAhead : 1)) {
        const next = ahead.length ? ahead[ahead.length - 1].at : at;
        const from = sliceEnd(next);
        if (from >= file.size) break;
        ahead.push({ at: from, bytes: readLater(from, sliceEnd(from)) });
      }
      // Results written to a file are let queue up only so far.
      const drained = sink && sink.queued > kQueued ? sink.pending : null;
      return Asyncify.handleSleep(function (wakeUp) {
        Promise.all([coming, drained]).then(function ([bytes]) {
          if (!bytes) return wakeUp(-1);
          slice = new Uint8Array(bytes);
          sliceAt = at;
          wakeUp(slice.length === 0 ? 0 : fromSlice(data, size, at, stage));
        });
      });
    } catch (error) {
      return -1;
    }
  };

  // The results gather in a buffer, which when full is handed to a worker
  // that makes it a Blob of its own (the browser keeps the Blobs' bytes, not
  // these workers), beside the scoring; the Blobs join in one at the end.
  // Where a worker cannot start one, the Blobs are made here. Past what the
  // browser keeps of Blobs (Chromium: some hundreds of megabytes, by the
  // machine's memory) a Blob is made all the same, and only reading it
  // fails: a byte of each is read as it is made, to tell.
  function keepResults() {
    let pieces = [];
    let checks = [];
    onmessage = function (event) {
      if (event.data.bytes) {
        const piece = new Blob([event.data.bytes]);
        pieces.push(piece);
        checks.push(piece.slice(piece.size - 1).text().then(() => true, () => false));
      } else {
        if (event.data.fold) {
          const whole = new Blob(pieces, { type: 'text/plain' });
          Promise.all(checks).then((kept) => postMessage({ results: whole,
                                                          kept: kept.every(Boolean) }));
        }
        pieces = [];
        checks = [];
      }
    };
  }
  let folded = null;  // whom to hand the Blob
  let keeperWorker = helper(keepResults);
  if (keeperWorker) {
    keeperWorker.onmessage = function (event) {
      const hand = folded;
      folded = null;
      hand(event.data);
    };
    keeperWorker.onerror = function (event) {
      event.preventDefault();
      keeperWorker = null;
      if (folded) folded(null);
    };
  }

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
    if (gatheredSize === 0) return;
    if (sink) {
      const bytes = gathered.slice(0, gatheredSize);  // the buffer is filled again at once
      const to = sink;
      ++to.queued;
      to.written += bytes.length;
      to.pending = to.pending.then(() => to.error || to.writable.write(bytes))
                       .catch((error) => { to.error = to.error || error; })
                       .then(() => { --to.queued; });
      gatheredSize = 0;
      return;
    }
    if (keeperWorker) {
      // A full buffer is handed over, and another made; the last, in part, copied.
      let bytes = gathered.buffer;
      if (gatheredSize === gathered.length) gathered = new Uint8Array(kPiece);
      else bytes = bytes.slice(0, gatheredSize);
      keeperWorker.postMessage({ bytes: bytes }, [bytes]);
    } else {
      const piece = new Blob([gathered.subarray(0, gatheredSize)]);
      pieces.push(piece);
      checks.push(piece.slice(piece.size - 1).text().then(() => true, () => false));
    }
    gatheredSize = 0;
  }

  // results.dat's Blob, to come, and whether the browser kept all its
  // bytes; null where its pieces were lost.
  function fold() {
    keepGathered();
    if (!keeperWorker) {
      const whole = new Blob(pieces, { type: 'text/plain' });
      const made = checks;
      pieces = [];
      checks = [];
      return Promise.all(made).then((kept) => ({ results: whole, kept: kept.every(Boolean) }));
    }
    return new Promise(function (resolve) {
      folded = resolve;
      keeperWorker.postMessage({ fold: true });
    });
  }

  // A copy of `text` in the module's memory, to be freed.
  function textInMemory(text) {
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  }

  // Calls the scorer's `name`, which may pause for a slice: its answer, to come.
  function call(name, args) {
    return ccall(name, 'number', args.map(() => 'number'), args, { async: true });
  }

  // Scores the file held, named `name`, from its first byte: the run, to come.
  async function runScorer(name, windowsLineEnds) {
    slice = null;
    ahead = [];
    told = -1;
    gatheredSize = 0;
    const text = textInMemory(name);
    try {
      return await call('scoreContestPage', [text, windowsLineEnds]);
    } finally {
      _free(text);
    }
  }

  async function score(message) {
    file = message.file;
    results = null;
    pieces = [];
    checks = [];
    if (keeperWorker) keeperWorker.postMessage({ drop: true });
    const started = performance.now();
    scored = { name: message.name, windowsLineEnds: message.windowsLineEnds ? 1 : 0 };
    run = await runScorer(scored.name, scored.windowsLineEnds);
    const status = _pageRunStatus(run);
    let unkept = 0;  // the size of results.dat where the browser could not keep it
    if (status === 0) {
      const made = await fold();
      if (!made) throw new Error('the results could not be kept');
      results = made.kept ? made.results : null;
      if (!made.kept) unkept = made.results.size;
    }
    postMessage({
      type: 'scored',
      status: status,
      out: UTF8ToString(_pageRunOut(run)),
      err: UTF8ToString(_pageRunErr(run)),
      diagnostics: UTF8ToString(_pageRunDiagnostics(run)),
      results: status === 0 ? results : null,
      unkept: unkept,
      took: performance.now() - started,
    });
    results = null;
    slice = null;
    if (status !== 0) return;
    told = -1;
    const rows = await call('pageReadRows', [run]);
    slice = null;
    postMessage({ type: 'table', total: rows });
  }

  // Scores the contest held again, its results written to the file the
  // organiser chose (`message.handle`) as they come: for a results.dat more
  // than the browser keeps as a Blob. The file is whole once it is closed.
  async function write(message) {
    let error = '';
    let writable = null;
    try {
      writable = await message.handle.createWritable();
      sink = { writable: writable, pending: Promise.resolve(), queued: 0, written: 0, error: null };
      const again = await runScorer(scored.name, scored.windowsLineEnds);
      const status = _pageRunStatus(again);
      _freePageRun(again);
      if (status !== 0) throw new Error('the contest is not as it was when it was scored');
      keepGathered();
      await sink.pending;
      if (sink.error) throw sink.error;
      await writable.close();
    } catch (failure) {
      error = String((failure && failure.message) || failure);
      if (writable) writable.abort().catch(() => {});
    }
    const size = sink ? sink.written : 0;
    sink = null;
    slice = null;
    postMessage({ type: 'written', error: error, size: size, out: UTF8ToString(_pageRunOut(run)) });
  }

  async function rows(message) {
    if (message.query !== undefined) {
      slice = null;
      told = -1;
      const query = textInMemory(message.query);
      const found = await call('pageSearchRows', [run, query]);
      _free(query);
      slice = null;
      if (found < 0) throw new Error('the file could not be read again');
    }
    // A row is read again in a short slice, at once: this call never pauses.
    const json = _pageRows(run, message.byPlace ? 1 : 0, message.first, message.count);
    if (!json) throw new Error('the file could not be read again');
    postMessage({ type: 'rows', asked: message.asked, rows: UTF8ToString(json) });
  }

  async function answer(message) {
    try {
      if (message.type === 'score') await score(message);
      else if (message.type === 'rows') await rows(message);
      else if (message.type === 'write') await write(message);
    } catch (error) {
      postMessage({ type: 'failed', message: String((error && error.message) || error) });
    }
  }

  // One question at a time, each after the one before is answered (a run
  // that waits for a slice lets the next message in).
  let answered = Promise.resolve();
  function queue(message) {
    answered = answered.then(() => answer(message));
  }

  onmessage = function (event) {
    if (ready) queue(event.data);
    else waiting.push(event.data);
  };
  Module.onAbort = function (what) {
    postMessage({ type: 'failed', message: String(what) });
  };
  // The browser compiles the scorer quickly at first and fully only the
  // code that has run for a while: a made-up contest scored as the worker
  // starts has its busy loops compiled fully before a contest is chosen
  // (a million contestants chosen first took 0.08 s, after this 0.06 s).
  async function warmUp() {
    const lines = ['20000'];
    for (let i = 0; i < 20000; ++i) lines.push('Warm' + i + ' 9.5 8 7.25 6.5 ' + (i % 11));
    warming = true;
    file = new Blob([lines.join('\n') + '\n']);
    try {
      _freePageRun(await runScorer('warm-up', 0));
    } finally {
      warming = false;
      file = null;
      slice = null;
      ahead = [];
    }
  }

  function start() {
    ready = true;
    postMessage({ type: 'ready' });
    answered = warmUp().catch(() => {});
    while (waiting.length) queue(waiting.shift());
  }
  if (runtimeInitialized) start();
  else Module.onRuntimeInitialized = start;
})();

// The page's side: a contest file chosen or dropped is read here and scored
// by the program's own code (score_page.cc); the run's standard error and
// output are shown as the console shows them, and after a good run a link
// saves results.dat. Nothing is sent anywhere.
(function () {
  'use strict';
  const element = (id) => document.getElementById(id);
  const chooser = element('contest');
  const drop = element('drop');
  const note = element('note');
  const told = element('told');
  const save = element('save');
  const windowsLineEnds = element('windows');
  let contest = null;  // the file last read: its name and bytes
  let results = null;  // the object URL of its results

  function say(text) {
    note.textContent = text;
  }

  function sizeOf(bytes) {
    return bytes < 1e6 ? Math.ceil(bytes / 1e3) + ' kB' : (bytes / 1e6).toFixed(1) + ' MB';
  }

  function read(file) {
    return new Promise((resolve, reject) => {
      const reader = new FileReader();
      reader.onprogress = (event) => {
        if (event.lengthComputable && event.total > 0) {
          say('Reading ' + file.name + ': ' + Math.floor((100 * event.loaded) / event.total) + '%');
        }
      };
      reader.onload = () => resolve(new Uint8Array(reader.result));
      reader.onerror = () => reject(reader.error);
      reader.readAsArrayBuffer(file);
    });
  }

  // A copy of `text` in the module's memory, to be freed.
  function textInMemory(text) {
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  }

  // The run on the contest: what the console run would write.
  function score() {
    const bytes = _malloc(Math.max(contest.bytes.length, 1));
    HEAPU8.set(contest.bytes, bytes);
    const name = textInMemory(contest.name);
    const run = _scoreContestPage(bytes, contest.bytes.length, name, windowsLineEnds.checked ? 1 : 0);
    _free(name);
    _free(bytes);
    const start = _pageRunResults(run);
    const outcome = {
      status: _pageRunStatus(run),
      out: UTF8ToString(_pageRunOut(run)),
      err: UTF8ToString(_pageRunErr(run)),
      results: HEAPU8.slice(start, start + _pageRunResultsSize(run)),
    };
    _freePageRun(run);
    return outcome;
  }

  function show(outcome) {
    told.textContent = outcome.err + outcome.out;
    told.className = outcome.status === 0 ? 'good' : 'broken';
    told.hidden = false;
    if (results) URL.revokeObjectURL(results);
    results = null;
    save.hidden = true;
    save.removeAttribute('href');
    if (outcome.status !== 0) return;
    results = URL.createObjectURL(new Blob([outcome.results], { type: 'text/plain' }));
    save.href = results;
    save.hidden = false;
  }

  async function scoreShown() {
    say('Scoring ' + contest.name + ' (' + sizeOf(contest.bytes.length) + ')…');
    await new Promise((resolve) => setTimeout(resolve, 20));  // the note shows first
    const started = performance.now();
    const outcome = score();
    show(outcome);
    const took = Math.round(performance.now() - started);
    say((outcome.status === 0 ? 'Scored ' : 'Not scored: ') + contest.name + ', in ' + took +
        ' ms, in this browser.');
    if (outcome.status === 0) save.focus();
  }

  async function choose(file) {
    if (!file) return;
    try {
      say('Reading ' + file.name + '…');
      contest = { name: file.name, bytes: await read(file) };
    } catch (error) {
      say('Cannot read ' + file.name + ': ' + error.message);
      return;
    }
    await scoreShown();
  }

  chooser.addEventListener('change', () => choose(chooser.files[0]));
  windowsLineEnds.addEventListener('change', () => contest && scoreShown());
  drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('over');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    choose(event.dataTransfer.files[0]);
  });

  function ready() {
    chooser.disabled = false;
    say('Choose the contest file, or drop it above.');
  }
  if (runtimeInitialized) {
    ready();
  } else {
    Module.onRuntimeInitialized = ready;
  }
})();

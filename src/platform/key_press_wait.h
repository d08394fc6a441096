// The wait for a key press at the end of a run, so that a console window
// opened just for the run stays readable.
#ifndef CONTEST_SCORER_KEY_PRESS_WAIT_H_
#define CONTEST_SCORER_KEY_PRESS_WAIT_H_

// When a person can see the prompt and answer it (standard input and standard
// output are the terminal, and the process is in its foreground), prints
// "Press any key to continue . . . " and waits for one key, with no Enter
// needed and no echo. Anything typed during the wait is then discarded, and
// the terminal's modes are restored, also when a signal ends or suspends the
// wait. Otherwise (a pipe, a file, a background job) returns at once and
// prints nothing, so that scripts never hang.
void waitForKeyPress();

#endif  // CONTEST_SCORER_KEY_PRESS_WAIT_H_

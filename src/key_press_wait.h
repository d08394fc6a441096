// The wait for a key press at the end of a run, so that a console window
// opened just for the run stays readable.
#ifndef CONTEST_SCORER_KEY_PRESS_WAIT_H_
#define CONTEST_SCORER_KEY_PRESS_WAIT_H_

// When standard input is a terminal, prints "Press any key to continue . . . "
// to standard output and waits for one key, with no Enter needed and no echo;
// the terminal's modes are restored afterwards, also when the key is Ctrl-C or
// the wait is ended by SIGTERM or SIGHUP. Otherwise (a pipe, a file, /dev/null)
// returns at once and prints nothing, so scripts never hang.
void waitForKeyPress();

#endif  // CONTEST_SCORER_KEY_PRESS_WAIT_H_

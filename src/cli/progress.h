// The progress bar of a long batch: one line on standard error, redrawn in place, shown only
// when standard error is a terminal. Messages hide it while they are printed.
#pragma once

// Starts a bar for total steps when standard error is a terminal (otherwise nothing shows):
// at once when there are more than eagerAbove steps, else only once the work has taken a
// second (a few large pictures).
void ProgressStart(int total, int eagerAbove);
// Sets the number of steps done; the bar is redrawn when its picture changes.
void ProgressStep(int done);
// Removes the bar from the terminal for good.
void ProgressEnd();
// Take the bar away from the terminal for a message, and draw it again afterwards.
void ProgressHide();
void ProgressShow();

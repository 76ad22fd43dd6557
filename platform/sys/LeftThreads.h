#pragma once

// Threads the program gave up waiting for. Each may wait in the kernel for
// as long as a file does not answer (a mount whose server went away), and
// uses what it was given when it goes on: while any has not ended, the
// program ends as it stands, tearing nothing down under them.
void NoteThreadLeft();
void NoteLeftThreadEnded();
int ThreadsLeftRunning();

#pragma once

// How long the window waits for a door job in the output folder (the start,
// a commit, a look at a name) before it goes on and lets the job's answer
// come later: the door's slice.
int WindowWaitMs();
// For tests of the road's own steps: each is waited for, as a healthy disk
// answers it however loaded the machine.
void SetWindowWaitMs(int AMs);

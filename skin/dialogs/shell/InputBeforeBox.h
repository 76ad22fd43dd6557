#pragma once

// Drops the keys and mouse buttons given before a box shows, while the
// window was busy or waited on the file system: they were meant for the
// window as it was, and would otherwise answer the box before the user has
// seen it. What else is pending is served as ever. GUI thread.
void DropInputGivenBeforeBox();

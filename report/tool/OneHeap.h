#pragma once

// Makes the threads started from now on allocate from the process's one heap. The report's probe
// threads allocate little, and a heap of their own each is mapped and grown while the graphics
// driver loads on the main thread, which every such change of the address space holds up.
void UseOneHeap();

#pragma once

// Hands the heap memory that the program has freed back to the system, so
// that what a hidden program has put away leaves its resident size too.
void returnFreedMemory();

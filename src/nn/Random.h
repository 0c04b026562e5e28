#ifndef VELMORA_NN_RANDOM_H
#define VELMORA_NN_RANDOM_H

namespace modules {

// Every random number of the program comes from the C library generator, so that
// one srand at start-up makes a whole run reproducible.

// One rand() draw: a value in [0, 0.9999] on a grid of 0.0001.
float fRand();

// Two rand() draws, sign first: a value in [-0.9999, 0.9999] on a grid of 0.0001.
float fRand2();

}  // namespace modules

#endif

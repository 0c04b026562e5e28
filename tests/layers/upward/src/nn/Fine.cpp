#include "nn/Neuron.h"

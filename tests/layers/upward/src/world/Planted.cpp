#include "shell/Engine.h"
#include "nn/Neuron.h"

#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "nn/RandomGenerator.h"

// Records what the program's generator will produce from a seed, then rewinds it, so that a
// test can predict every draw the code under test is about to make.
class RandomTape {
public:
    explicit RandomTape(unsigned seed, std::size_t length = 4096)
    {
        modules::programRandom().seed(seed);
        raws.reserve(length);
        for (std::size_t i = 0; i < length; ++i) {
            raws.push_back(modules::programRandom().next());
        }
        modules::programRandom().seed(seed);
    }

    int raw() { return raws.at(position++); }

    float fRand() { return static_cast<float>((raw() % 10000) * 0.0001); }

    float fRand2()
    {
        const bool positive = raw() % 2 == 1;
        const float magnitude = fRand();
        return positive ? magnitude : -magnitude;
    }

    // How many draws the generator has made since the rewind, found by matching its
    // next three draws against the tape; -1 if they are not on it.
    long drawsConsumed() const
    {
        const int next[3] = {modules::programRandom().next(), modules::programRandom().next(),
                             modules::programRandom().next()};
        for (std::size_t i = 0; i + 2 < raws.size(); ++i) {
            if (raws[i] == next[0] && raws[i + 1] == next[1] && raws[i + 2] == next[2]) {
                return static_cast<long>(i);
            }
        }
        return -1;
    }

    // The first seed from 1 on whose opening draws satisfy the condition.
    static unsigned findSeed(std::size_t drawCount, const std::function<bool(const std::vector<int>&)>& condition)
    {
        std::vector<int> draws(drawCount);
        for (unsigned seed = 1;; ++seed) {
            modules::programRandom().seed(seed);
            for (int& draw : draws) {
                draw = modules::programRandom().next();
            }
            if (condition(draws)) {
                return seed;
            }
        }
    }

    std::vector<int> raws;
    std::size_t position = 0;
};

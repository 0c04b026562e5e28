/*
 * Pins the exact text of the start description and the option string, so a changed word, order or
 * number format fails here. A null population means a fresh start; a loaded one can only be
 * continued when its hidden neuron count equals that of the parameters.
 */
#include <gtest/gtest.h>

#include "evolution/SavedPopulation.h"
#include "run/StartPlan.h"

using modules::EvolutionParameters;
using modules::SavedPopulation;
using modules::StartPlan;

TEST(StartPlan, SaysWhatStartWillDo)
{
    SavedPopulation loaded;
    loaded.generation = 12;
    loaded.parameters.hiddenNeuronCount = 5;
    EvolutionParameters matching;
    matching.hiddenNeuronCount = 5;
    EvolutionParameters other;
    other.hiddenNeuronCount = 6;

    EXPECT_EQ(StartPlan::describe(nullptr, "", other), "Start: a new population");
    EXPECT_EQ(StartPlan::describe(&loaded, "run.txt", matching), "Start: continues run.txt from generation 12");
    EXPECT_EQ(StartPlan::describe(&loaded, "run.txt", other), "Hidden neurons must be 5 to continue run.txt");
    EXPECT_TRUE(StartPlan::startable(nullptr, other));
    EXPECT_TRUE(StartPlan::startable(&loaded, matching));
    EXPECT_FALSE(StartPlan::startable(&loaded, other));
}

TEST(StartPlan, NamesTheValuesAsTheBatchProgramTakesThem)
{
    // Only two values are set. The other numbers expected below are the defaults of
    // EvolutionParameters, so changing a default changes this string too.
    EvolutionParameters values;
    values.selectorType = 1;
    values.mutationRate = 0.125f;
    EXPECT_EQ(StartPlan::valueOptions(values),
              "--generation-time 20.0 --items 60 --population 20 --elite 2 --selector tournament "
              "--crossover-rate 0.8 --mutation-rate 0.125 --mutation-magnitude 10.0 --hidden 4 --weight-range 1.0");
}

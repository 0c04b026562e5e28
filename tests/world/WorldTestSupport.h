#pragma once

#include <cmath>
#include <irrlicht.h>
#include <vector>

#include "shell/Engine.h"
#include "nn/NeuralNetwork.h"

// A network of 4 inputs and 2 outputs with no weights that matter: each
// output is the logistic of its negated threshold, whatever the readings.
inline modules::NeuralNetwork networkWithOutputs(float turnOutput, float speedOutput)
{
    auto thresholdFor = [](float output) {
        if (output >= 1.0f)
            return -40.0f;
        if (output <= 0.0f)
            return 40.0f;
        return static_cast<float>(-std::log(output / (1.0 - output)));
    };
    modules::NeuralNetwork network;
    network.layers.resize(2);
    network.layers[0].resize(4);
    network.layers[1].resize(2);
    for (modules::Neuron& neuron : network.layers[1])
        neuron.weights.assign(4, 0.0f);
    network.layers[1][0].threshold = thresholdFor(turnOutput);
    network.layers[1][1].threshold = thresholdFor(speedOutput);
    return network;
}

// A random network of the program's shape: 4 inputs, a hidden layer, 2 outputs.
inline modules::NeuralNetwork randomNetwork(int hiddenCount = 4)
{
    modules::NeuralNetwork network(1.0f);
    network.addLayer(4);
    network.addLayer(hiddenCount);
    network.addLayer(2);
    return network;
}

// An axis-aligned rectangle, drawn in both windings.
struct Quad {
    irr::core::vector3df corners[4];
};

// A wall in the plane Z = z, across the X range and from below the floor up.
inline Quad wallAcrossZ(float z, float minX = -3.0f, float maxX = 3.0f)
{
    return {{{minX, -1, z}, {maxX, -1, z}, {maxX, 1, z}, {minX, 1, z}}};
}

// Builds a static wall node from the quads and a selector over it, the way the
// World builds its own; the scene owns the node, the caller drops the selector.
inline irr::scene::ITriangleSelector* makeWallSelector(const std::vector<Quad>& quads)
{
    using namespace irr;
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    for (const Quad& quad : quads) {
        const u16 first = static_cast<u16>(buffer->Vertices.size());
        for (const core::vector3df& corner : quad.corners)
            buffer->Vertices.push_back(
                video::S3DVertex(corner, core::vector3df(0, 1, 0), video::SColor(0xFFFFFFFF), core::vector2df(0, 0)));
        const u16 indices[] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
        for (u16 index : indices)
            buffer->Indices.push_back(static_cast<u16>(first + index));
    }
    buffer->recalculateBoundingBox();
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    mesh->recalculateBoundingBox();
    scene::ISceneManager* scene = modules::engine.sceneManager;
    scene::IMeshSceneNode* node = scene->addMeshSceneNode(mesh);
    scene::ITriangleSelector* selector = scene->createOctreeTriangleSelector(mesh, node, 1);
    mesh->drop();
    return selector;
}

// One animation pass over the scene, as the frame loop runs after each step.
// The time must grow and never be 0, or collision responses start over.
inline void animateScene(irr::u32 timeMs)
{
    modules::engine.sceneManager->getRootSceneNode()->OnAnimate(timeMs);
}

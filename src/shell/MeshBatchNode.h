#pragma once

#include <irrlicht.h>
#include <memory>

#include "shell/MeshBatch.h"

namespace modules {

// Draws a MeshBatch in the scene's solid pass, as the nodes it stands for
// would be drawn; those nodes are hidden while the scene is drawn.
class MeshBatchNode : public irr::scene::ISceneNode {
public:
    MeshBatchNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager);

    // The mesh whose copies are placed from now on; another mesh than
    // before forgets the copies placed so far.
    void setMesh(const irr::scene::IMesh& mesh);
    // Null before a mesh is set.
    MeshBatch* batch() { return meshBatch.get(); }

    void OnRegisterSceneNode() override;
    void render() override;
    const irr::core::aabbox3df& getBoundingBox() const override { return box; }

private:
    const irr::scene::IMesh* mesh;
    std::unique_ptr<MeshBatch> meshBatch;
    irr::core::aabbox3df box;
};

} // namespace modules

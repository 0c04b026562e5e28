#include "shell/MeshBatchNode.h"

using namespace irr;

namespace modules {

MeshBatchNode::MeshBatchNode(scene::ISceneNode* parent, scene::ISceneManager* manager)
    : scene::ISceneNode(parent, manager), mesh(nullptr), box(core::vector3df(0, 0, 0))
{
    // The copies lie anywhere in the arena; each copy's own node was culled
    // by its own box, and most of them are in view.
    setAutomaticCulling(scene::EAC_OFF);
}

void MeshBatchNode::setMesh(const scene::IMesh& newMesh)
{
    if (mesh == &newMesh)
        return;
    mesh = &newMesh;
    meshBatch = std::make_unique<MeshBatch>(newMesh);
}

void MeshBatchNode::OnRegisterSceneNode()
{
    if (IsVisible && meshBatch && meshBatch->copies() > 0)
        SceneManager->registerNodeForRendering(this, scene::ESNRP_SOLID);
    ISceneNode::OnRegisterSceneNode();
}

void MeshBatchNode::render()
{
    if (meshBatch)
        meshBatch->draw(*SceneManager->getVideoDriver());
}

} // namespace modules

/*
 * Steers the camera by goals: the callers choose a view, a car and a zoom, and update turns these
 * into a goal pose each frame, then moves the camera a share of the way there. The place on the
 * screen where the target appears glides too, by way of a shifted projection. update sets the
 * goals before it asks moving, which compares them with the camera's actual pose.
 */
#include "shell/CameraController.h"

#include "shell/CameraReach.h"
#include "shell/CameraZoom.h"
#include "shell/Engine.h"
#include "world/Vehicle.h"

using namespace irr;

namespace modules {

const core::vector3df CameraController::OVERVIEW_POSITION(4.0f, 6.0f, 0.0f);
const core::vector3df CameraController::OVERVIEW_TARGET(0.0f, 0.0f, 0.0f);
const core::vector3df CameraController::FOLLOW_OFFSET(1.5f, 1.5f, 0.0f);

namespace {

// Compares axis by axis. A glide covers only a share of the way each time, so an exact comparison
// might keep it going long after any visible movement.
bool nearlyEqual(const core::vector3df& current, const core::vector3df& goal)
{
    const f32 tolerance = CameraController::TOLERANCE;
    return current.X + tolerance >= goal.X && current.X - tolerance <= goal.X && current.Y + tolerance >= goal.Y &&
           current.Y - tolerance <= goal.Y && current.Z + tolerance >= goal.Z && current.Z - tolerance <= goal.Z;
}

// With shares 0.6 and 0.4, going from 10 to 20 gives 14, then 16.4.
template <typename Vector>
Vector towards(const Vector& current, const Vector& goal, CameraReach::Share share)
{
    return current * share.keep + goal * share.take;
}

} // namespace

// Needs engine.sceneManager to be set. The camera starts at its goal, so the first frames don't
// glide.
CameraController::CameraController()
    : camera(nullptr), type(ECT_TOP_DOWN), positionGoal(0, 0, 0), targetGoal(0, 0, 0), followedVehicle(nullptr),
      carChosen(false), overviewZoom(1), followZoom(1), viewCentreGoal(0, 0), viewCentre(0, 0)
{
    camera = engine.sceneManager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1);
    camera->setNearValue(0.01f);
    camera->setFOV(2.0f * core::PI / 5.0f);
    camera->setPosition(OVERVIEW_POSITION);
    camera->setTarget(OVERVIEW_TARGET);
    setCameraType(ECT_TOP_DOWN);
    followedVehicle = nullptr;
}

void CameraController::setCameraType(E_CAMERA_TYPE newType)
{
    // The follow view's goals are left to update, since they change with the car.
    type = newType;
    if (type == ECT_TOP_DOWN) {
        positionGoal = overviewPosition();
        targetGoal = OVERVIEW_TARGET;
    }
}

void CameraController::followChosen(Vehicle* vehicle)
{
    // A null vehicle counts as no choice, so the fittest car may take its place again.
    followedVehicle = vehicle;
    carChosen = vehicle != nullptr;
    setCameraType(ECT_FOLLOW);
}

void CameraController::followBest(Vehicle* best)
{
    followedVehicle = best;
    carChosen = false;
    setCameraType(ECT_FOLLOW);
}

// Drops the pointer before update can read a car that is gone. The type stays as it is, so a
// follow camera heads for the overview until it gets another car.
void CameraController::carsGone()
{
    followedVehicle = nullptr;
    carChosen = false;
}

void CameraController::zoom(f32 notches)
{
    if (type == ECT_FOLLOW)
        followZoom = CameraZoom::zoomed(followZoom, notches, true);
    else
        overviewZoom = CameraZoom::zoomed(overviewZoom, notches, false);
}

core::vector3df CameraController::overviewPosition() const
{
    // A zoom of 0.5 puts the camera at (2, 3, 0), still looking along the same line.
    return OVERVIEW_TARGET + (OVERVIEW_POSITION - OVERVIEW_TARGET) * overviewZoom;
}

void CameraController::update(bool fast)
{
    if (type == ECT_FOLLOW && followedVehicle) {
        const core::vector3df vehiclePosition = followedVehicle->node->getPosition();
        targetGoal = vehiclePosition;
        // The offset keeps to the world's axes and doesn't turn with the car; a zoom of 2 makes it
        // (3, 3, 0).
        positionGoal = vehiclePosition + FOLLOW_OFFSET * followZoom;
    } else {
        positionGoal = overviewPosition();
        targetGoal = OVERVIEW_TARGET;
    }

    if (!moving())
        return;
    const CameraReach::Shares reach = CameraReach::perFrame(fast);
    const core::vector2df centreGoal = viewCentreGoalNow();
    // The projection is rebuilt only while the centre still has some way to go.
    if (!nearlyEqual(core::vector3df(viewCentre.X, viewCentre.Y, 0), core::vector3df(centreGoal.X, centreGoal.Y, 0))) {
        viewCentre = towards(viewCentre, centreGoal, reach.position);
        applyViewCentre();
    }
    camera->setPosition(towards(camera->getPosition(), positionGoal, reach.position));
    camera->setTarget(towards(camera->getTarget(), targetGoal, reach.target));
}

bool CameraController::moving() const
{
    const core::vector2df centreGoal = viewCentreGoalNow();
    return !nearlyEqual(camera->getPosition(), positionGoal) || !nearlyEqual(camera->getTarget(), targetGoal) ||
           !nearlyEqual(core::vector3df(viewCentre.X, viewCentre.Y, 0), core::vector3df(centreGoal.X, centreGoal.Y, 0));
}

core::vector2df CameraController::viewCentreGoalNow() const
{
    return type == ECT_FOLLOW ? viewCentreGoal : core::vector2df(0, 0);
}

void CameraController::applyViewCentre()
{
    // Built afresh each time, so the shift replaces the previous one instead of adding to it.
    core::matrix4 projection;
    projection.buildProjectionMatrixPerspectiveFovLH(camera->getFOV(), camera->getAspectRatio(), camera->getNearValue(),
                                                     camera->getFarValue());
    // Device x is x * M[0] / z + M[8]: the added terms move the whole picture.
    projection[8] += viewCentre.X;
    projection[9] += viewCentre.Y;
    camera->setProjectionMatrix(projection, false);
}

} // namespace modules

#pragma once

#include <irrlicht.h>

namespace modules {

class Vehicle;

enum E_CAMERA_TYPE : irr::s32 {
    ECT_TOP_DOWN = 0,
    ECT_FOLLOW = 1,
};

// Owns the scene's camera and moves it towards a goal pose: each rendered
// frame covers a share of the remaining way (CameraReach), so that at normal
// speed the camera never jumps.
class CameraController {
public:
    static const irr::core::vector3df OVERVIEW_POSITION;
    static const irr::core::vector3df OVERVIEW_TARGET;
    static const irr::core::vector3df FOLLOW_OFFSET;
    static constexpr irr::f32 TOLERANCE = 0.000001f;

    irr::scene::ICameraSceneNode* camera;
    E_CAMERA_TYPE type;
    irr::core::vector3df positionGoal;
    irr::core::vector3df targetGoal;
    Vehicle* followedVehicle;
    // The user clicked the followed car: the fittest car of the moment no
    // longer takes its place, until followBest or the generation's end.
    bool carChosen;
    // The mouse wheel's scale of each view's usual distance (CameraZoom).
    irr::f32 overviewZoom;
    irr::f32 followZoom;
    // Where the followed car should appear, in device coordinates (-1 to 1,
    // y up): the middle of what the panels leave free. Reached with the same
    // smoothing as the pose; the overview camera keeps the middle.
    irr::core::vector2df viewCentreGoal;

    CameraController();
    void setCameraType(E_CAMERA_TYPE newType);
    // Follows the car the user clicked, with the follow camera.
    void followChosen(Vehicle* vehicle);
    // Follows the fittest car of the moment again, with the follow camera.
    void followBest(Vehicle* best);
    // The generation's cars are going.
    void carsGone();
    // Notches of the mouse wheel, positive towards the arena, for the view shown.
    void zoom(irr::f32 notches);
    // One drawn frame's move towards the goal (CameraReach).
    void update(bool fast);
    // Still gliding towards its goal.
    bool moving() const;

private:
    irr::core::vector2df viewCentreGoalNow() const;
    irr::core::vector3df overviewPosition() const;
    // The perspective, shifted so that the target appears at viewCentre.
    void applyViewCentre();

    irr::core::vector2df viewCentre;
};

} // namespace modules

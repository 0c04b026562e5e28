#pragma once

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <csignal>
#include <string>
#include <unistd.h>

// A null-driver engine for checking the media files as the program loads
// them. A broken chunk size can make the mesh loader loop for ever, so each
// test runs under an alarm that ends it with a message instead.
class MediaTest : public ::testing::Test {
protected:
    static constexpr unsigned TIME_LIMIT_SECONDS = 60;

    irr::IrrlichtDevice* device = nullptr;
    irr::scene::ISceneManager* sceneManager = nullptr;
    irr::gui::IGUIEnvironment* guiEnvironment = nullptr;
    irr::video::IVideoDriver* driver = nullptr;

    void SetUp() override
    {
        std::signal(SIGALRM, onTimeLimit);
        alarm(TIME_LIMIT_SECONDS);
        irr::SIrrlichtCreationParameters parameters;
        parameters.DriverType = irr::video::EDT_NULL;
        parameters.LoggingLevel = irr::ELL_WARNING;
        device = irr::createDeviceEx(parameters);
        ASSERT_NE(device, nullptr);
        sceneManager = device->getSceneManager();
        guiEnvironment = device->getGUIEnvironment();
        driver = device->getVideoDriver();
    }

    void TearDown() override
    {
        if (device)
            device->drop();
        alarm(0);
    }

    static std::string mediaPath(const std::string& name) { return std::string(VELMORA_SOURCE_DIR) + "/media/" + name; }

    irr::scene::IAnimatedMesh* loadMesh(const std::string& name)
    {
        return sceneManager->getMesh(mediaPath(name).c_str());
    }

private:
    static void onTimeLimit(int)
    {
        static const char message[] = "media test: time limit reached, a media file hangs its loader\n";
        (void)!write(STDERR_FILENO, message, sizeof message - 1);
        _exit(1);
    }
};

// The game's real scene drawn headless on the software renderer at the size a test is
// given: the world and the UI overlay, written to PNG files a developer can look at.
#pragma once

#include "GameSceneFixture.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiCanvas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

class RenderedSceneFixture : public GameSceneFixture, public ::testing::WithParamInterface<glm::ivec2>
{
protected:
    scene::SceneServiceOptions _serviceOptions() override
    {
        engine::GraphicsSettings settings;
        settings.Headless = true;
        settings.Width = GetParam().x;
        settings.Height = GetParam().y;
        EXPECT_TRUE(m_device.Open(settings));
        scene::SceneServiceOptions options;
        options.Device = &m_device;
        return options;
    }

    // The file a shot named `what` goes to, "<prefix>-<what>-<width>x<height>.png" in the
    // test folder; printed, so that a developer can open it.
    std::string ScreenshotPath(const char* prefix, const char* what) const
    {
        const std::string path = testing::TempDir() + prefix + "-" + what + "-" +
                                 std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y) + ".png";
        std::printf("screenshot: %s\n", path.c_str());
        return path;
    }

    // Draws one frame and writes it to path; true when the file is there.
    bool Screenshot(const std::string& path)
    {
        m_canvas->SetScreenSize(m_device.OutputSize());
        m_device.BeginFrame(SDL_Color{7, 11, 26, 255});
        m_world->Render();
        m_canvas->Render(m_device);
        const bool saved = m_device.SaveScreenshot(path);
        m_device.EndFrame();
        return saved && std::filesystem::exists(path);
    }

    engine::GraphicsDevice m_device; // outlives the scene: the fixture's TearDown closes the scene first
};

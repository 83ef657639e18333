// Pixel tests of the UI kit with the shipped pack on the shared headless GL context: the screen
// at a given size, and screenshots kept in a temp folder for a look.
#pragma once
#include <filesystem>
#include <string>

#include "platform/render/render.h"
#include "platform/testing/gl_fixture.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::Testing {

class PixelesPaqueteTest : public UiTest {
 protected:
  PixelesPaqueteTest(int ancho, int alto, std::string carpeta)
      : ancho_(ancho), alto_(alto), carpeta_(std::move(carpeta)) {}
  void SetUp() override {
    backend = platform::Testing::SharedHeadlessBackend();
    if (!backend) GTEST_SKIP() << "No headless GL context:\n" << platform::Testing::HeadlessCreationLog();
    ASSERT_TRUE(platform::Resources::MountDefault());
    backend->SetScreenSize(ancho_, alto_);
  }
  void TearDown() override {
    if (platform::Renderer::InFrame()) platform::Renderer::EndFrame();
  }
  // Draws every canvas, keeps the PNG as <temp>/<folder>/<name>.png and gives the pixels.
  platform::PixelBuffer Captura(const std::string& nombre) {
    (void)platform::Testing::DrawCanvases();
    const std::filesystem::path carpeta = std::filesystem::temp_directory_path() / carpeta_;
    std::filesystem::create_directories(carpeta);
    EXPECT_TRUE(platform::Renderer::Screenshot((carpeta / (nombre + ".png")).string()));
    return platform::Renderer::ReadScreen();
  }
  platform::Backend* backend = nullptr;

 private:
  int ancho_, alto_;
  std::string carpeta_;
};

}  // namespace Fenlora::Testing

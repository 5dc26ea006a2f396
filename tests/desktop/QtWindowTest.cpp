#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPalette>
#include <QScreen>
#include <QThread>
#include <QUrl>

#include "desktop/KeyCodes.h"
#include "desktop/TextEntry.h"
#include "desktop/qt/QtWindow.h"
#include "tests/desktop/QtTestApplication.h"

using desktop::WindowOptions;
using desktop::qt::QtWindow;

namespace {

WindowOptions options(int width = 96, int height = 64) {
    WindowOptions made;
    made.title = "Duroz Simulator - hello";
    made.width = width;
    made.height = height;
    return made;
}

class QtWindowTest : public desktop::test::QtTest {
protected:
};

TEST_F(QtWindowTest, CarriesItsTitleAndTheSizeOfItsGLArea) {
    QtWindow window(options(120, 80));
    EXPECT_EQ(window.widget()->windowTitle().toStdString(), "Duroz Simulator - hello");
    window.setTitle("Duroz Simulator - \u4e2d\u6587");
    EXPECT_EQ(window.title(), "Duroz Simulator - \u4e2d\u6587");
    EXPECT_EQ(window.widget()->windowTitle(), QString::fromUtf8("Duroz Simulator - \u4e2d\u6587"));

    EXPECT_EQ(window.contentSize().width, 120);
    EXPECT_EQ(window.contentSize().height, 80);
    window.setContentSize(60, 40);
    EXPECT_EQ(window.contentSize().width, 60);
    EXPECT_EQ(window.contentSize().height, 40);
    EXPECT_EQ(window.framebufferSize().width, static_cast<int>(60 * window.pixelRatio()));
}

TEST_F(QtWindowTest, AResizableWindowTakesNewSizesAndReportsThem) {
    WindowOptions resizable = options(100, 70);
    resizable.resizable = true;
    QtWindow window(resizable);
    std::vector<std::pair<int, int>> sizes;
    desktop::WindowCallbacks callbacks;
    callbacks.resized = [&](int width, int height) { sizes.emplace_back(width, height); };
    window.setCallbacks(callbacks);
    ASSERT_TRUE(window.show());
    EXPECT_EQ(window.contentSize().width, 100);
    EXPECT_EQ(window.contentSize().height, 70);

    window.setContentSize(150, 90);
    EXPECT_EQ(window.contentSize().width, 150);
    EXPECT_EQ(window.contentSize().height, 90);
    const int ratio = static_cast<int>(window.pixelRatio());
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back(), std::make_pair(150 * ratio, 90 * ratio));

    window.setCursorVisible(false);
    EXPECT_EQ(window.glArea()->cursor().shape(), Qt::BlankCursor);
    window.setCursorVisible(true);
    EXPECT_EQ(window.glArea()->cursor().shape(), Qt::ArrowCursor);

    window.setPosition(30, 40);
    EXPECT_EQ(window.position().x, 30);
    EXPECT_EQ(window.position().y, 40);
}

TEST_F(QtWindowTest, TheGLAreaGetsAnOpenGL21CompatibilityContextAndClearsToAColour) {
    QtWindow window(options());
    ASSERT_TRUE(window.show());
    ASSERT_TRUE(window.makeCurrent());

    QOpenGLContext* context = QOpenGLContext::currentContext();
    ASSERT_NE(context, nullptr);
    const QSurfaceFormat format = context->format();
    EXPECT_GE(format.version(), qMakePair(2, 1));
    EXPECT_NE(format.profile(), QSurfaceFormat::CoreProfile);
    EXPECT_GE(format.redBufferSize(), 8);
    EXPECT_GE(format.greenBufferSize(), 8);
    EXPECT_GE(format.blueBufferSize(), 8);
    EXPECT_GE(format.alphaBufferSize(), 8);

    QOpenGLFunctions* gl = context->functions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, window.defaultFramebuffer());
    GLint depth = 0;
    GLint stencil = 0;
    gl->glGetIntegerv(GL_DEPTH_BITS, &depth);
    gl->glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_GE(depth, 24);
    EXPECT_GE(stencil, 8);

    gl->glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    const desktop::Size size = window.framebufferSize();
    unsigned char pixel[4] = {};
    gl->glReadPixels(size.width / 2, size.height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[2], 0);
    window.swapBuffers();
    window.doneCurrent();
}

TEST_F(QtWindowTest, ADroppedFolderReachesTheDropCallback) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "platform drop test";
    std::filesystem::create_directories(folder);
    QtWindow window(options());
    std::vector<std::string> dropped;
    desktop::WindowCallbacks callbacks;
    callbacks.fileDropped = [&](const std::string& path) { dropped.push_back(path); };
    window.setCallbacks(callbacks);
    window.setAcceptsDrops(true);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder.string()) + "/"),
                  QUrl::fromLocalFile("/tmp/second")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.widget(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.widget(), &drop);

    EXPECT_EQ(dropped, std::vector<std::string>{folder.string()});
    std::filesystem::remove(folder);
}

TEST_F(QtWindowTest, DropsWithoutALocalFileAreRefused) {
    QtWindow window(options());
    bool called = false;
    desktop::WindowCallbacks callbacks;
    callbacks.fileDropped = [&](const std::string&) { called = true; };
    window.setCallbacks(callbacks);
    window.setAcceptsDrops(true);

    QMimeData data;
    data.setText("not a file");
    data.setUrls({QUrl("https://example.invalid/x")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.widget(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.widget(), &drop);
    EXPECT_FALSE(called);
}

TEST_F(QtWindowTest, MouseAndKeysArriveInFramebufferPixelsAndDesktopKeyCodes) {
    QtWindow window(options());
    std::vector<std::string> heard;
    desktop::WindowCallbacks callbacks;
    callbacks.mousePressed = [&](desktop::MouseButton button, double x, double y) {
        heard.push_back("press " + std::to_string(static_cast<int>(button)) + " " + std::to_string(int(x)) + "," +
                        std::to_string(int(y)));
    };
    callbacks.mouseReleased = [&](desktop::MouseButton, double x, double y) {
        heard.push_back("release " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    };
    callbacks.keyPressed = [&](int key) { heard.push_back("key " + std::to_string(key)); };
    callbacks.keyReleased = [&](int key) { heard.push_back("up " + std::to_string(key)); };
    callbacks.textEntered = [&](const std::string& text) { heard.push_back("text " + text); };
    window.setCallbacks(callbacks);
    const int ratio = static_cast<int>(window.pixelRatio());

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 20), QPointF(10, 20), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window.glArea(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(11, 21), QPointF(11, 21), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.glArea(), &release);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(window.glArea(), &f5);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(window.glArea(), &a);
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", true);
    QCoreApplication::sendEvent(window.glArea(), &repeated);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(window.glArea(), &up);

    EXPECT_EQ(heard, (std::vector<std::string>{
                         "press 0 " + std::to_string(10 * ratio) + "," + std::to_string(20 * ratio),
                         "release " + std::to_string(11 * ratio) + "," + std::to_string(21 * ratio),
                         "key " + std::to_string(desktop::key::F5), "key 65", "text a", "key 65", "text a",
                         "up 65"}));
}

// Shift, the keypad and the right-hand modifier keys travel with the key.
TEST_F(QtWindowTest, KeysCarryShiftTheKeypadAndTheRightHandSide) {
    QtWindow window(options());
    std::vector<int> pressed;
    desktop::WindowCallbacks callbacks;
    callbacks.keyPressed = [&](int key) { pressed.push_back(key); };
    window.setCallbacks(callbacks);
    QKeyEvent shiftedA(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
    QCoreApplication::sendEvent(window.glArea(), &shiftedA);
    QKeyEvent keypadPlus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, "+");
    QCoreApplication::sendEvent(window.glArea(), &keypadPlus);
    // X11 key symbols: Shift_R is 0xffe2, Shift_L 0xffe1. The press of a
    // Shift key itself counts as shifted.
    QKeyEvent rightShift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 62, 0xffe2, 0);
    QCoreApplication::sendEvent(window.glArea(), &rightShift);
    QKeyEvent leftShift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 50, 0xffe1, 0);
    QCoreApplication::sendEvent(window.glArea(), &leftShift);
    EXPECT_EQ(pressed, (std::vector<int>{'A' | desktop::key::ShiftFlag, '+' | desktop::key::KeypadFlag,
                                         desktop::key::Shift | desktop::key::ShiftFlag | desktop::key::RightSideFlag,
                                         desktop::key::Shift | desktop::key::ShiftFlag}));
}

TEST_F(QtWindowTest, ACloseListenerKeepsTheWindowOpenUntilItsOwnerClosesIt) {
    QtWindow window(options());
    int asked = 0;
    int closed = 0;
    bool closeWhenAsked = false;
    desktop::WindowCallbacks callbacks;
    callbacks.closeRequested = [&]() {
        ++asked;
        if (closeWhenAsked) {
            window.close();
        }
    };
    window.setCallbacks(callbacks);
    window.setClosedHook([&]() { ++closed; });
    window.show();

    EXPECT_FALSE(window.widget()->close());
    EXPECT_TRUE(window.isOpen());
    EXPECT_EQ(asked, 1);

    closeWhenAsked = true;
    EXPECT_TRUE(window.widget()->close());
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window.makeCurrent());
    window.close();
    EXPECT_EQ(closed, 1);
}

TEST_F(QtWindowTest, WithoutACloseListenerTheWindowClosesAtOnce) {
    QtWindow window(options());
    int closed = 0;
    window.setClosedHook([&]() { ++closed; });
    window.show();
    EXPECT_TRUE(window.widget()->close());
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(closed, 1);
}

}  // namespace

// The main window paints no background under the GL area; a text entry
// shown there still has the window's background at its rounded corners,
// where its frame leaves pixels unpainted.
TEST_F(QtWindowTest, ATextEntryOverTheGLAreaShowsTheWindowBackgroundAtItsCorners) {
    QtWindow window(options(200, 120));
    ASSERT_TRUE(window.show());
    window.textEntry().show(desktop::TextEntryKind::SingleLine, 10, 10, 120, 24);
    window.textEntry().show(desktop::TextEntryKind::MultiLine, 10, 50, 120, 50);
    for (int i = 0; i < 30; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(window.widget()->winId()).toImage();
    const QColor background = window.widget()->palette().color(QPalette::Window);
    const auto* main = qobject_cast<QMainWindow*>(window.widget());
    ASSERT_NE(main, nullptr);
    const QPoint origin = main->centralWidget()->mapTo(main, QPoint(0, 0));
    EXPECT_EQ(shot.pixelColor(origin + QPoint(10, 10)), background);
    EXPECT_EQ(shot.pixelColor(origin + QPoint(129, 10)), background);
}

/*
 * Plays a sound file a given number of times, if an audio output is found. The search runs once
 * per process, at the first play, so a device connected later goes unnoticed.
 */
#include "ovx/browser/ovx_camerasound.h"

#include "host/qor.h"

#include <QAudioDevice>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QSoundEffect>

namespace {

bool findSoundDevice()
{
    if (QGuiApplication::platformName() == "offscreen")
        return false;
    // Qt warns when it finds no sound server, which is no fault here.
    const QtMessageHandler usual = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const bool found = !QMediaDevices::defaultAudioOutput().isNull();
    // The handler is process-wide, so it must be put back, or all later messages would be lost.
    qInstallMessageHandler(usual);
    return found;
}

} // namespace

CameraSound::CameraSound() = default;
CameraSound::~CameraSound() = default;

void CameraSound::play(int times)
{
    static const bool audible = findSoundDevice();
    if (!audible)
        return;
    // play() returns before the sound ends, so the effect is kept as a member.
    if (!mEffect) {
        mEffect = std::make_unique<QSoundEffect>();
        mEffect->setSource(QUrl::fromLocalFile(qor__pendry_get_epath() + "/all/CAMERA.WAV"));
    }
    mEffect->setLoopCount(times);
    mEffect->play();
}

#pragma once

#include <memory>

class QSoundEffect;

/// The click that confirms a report. Without a sound device it does nothing.
class CameraSound {
public:
    CameraSound();
    ~CameraSound();

    void play(int times);

private:
    std::unique_ptr<QSoundEffect> mEffect; ///< made when first heard
};

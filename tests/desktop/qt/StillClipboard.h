// A clipboard for window tests that holds nothing and takes every text
// without keeping it: the tests that use it look at the windows, not at the
// clipboard.
#pragma once

#include "desktop/qt/main/ClipboardMonitor.h"

namespace tessaline {

class StillClipboard final : public ClipboardPort {
public:
    bool readText(QString &out, Failure &) override {
        out.clear();
        return true;
    }
    bool writeText(const QString &, Failure &) override { return true; }
    void setChangeHandler(std::function<void()>) override {}
};

}  // namespace tessaline

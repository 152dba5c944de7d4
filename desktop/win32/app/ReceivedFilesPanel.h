// The files that came with the last decrypted message, on the main window
// below the action buttons: a row each with the file's name, its size, a
// Save button and, once saved, the word that it was. Over ReceivedFilesPanelModel.
#pragma once

#include "core/models/ReceivedFilesPanelModel.h"
#include "desktop/win32/Fonts.h"
#include "desktop/win32/app/Controls.h"

#include <windows.h>

#include <array>

namespace tessaline::win32 {

// The panel's height while it is shown, in twips.
inline constexpr int kReceivedFilesHeightTwips = kReceivedFileRows * 400 + 100;

class ReceivedFilesPanel {
public:
    // The model is the main window model's part; the panel shows every
    // change of it once created.
    explicit ReceivedFilesPanel(ReceivedFilesPanelModel &model) : m_model(model) {}

    void create(HWND parent, int leftTwips, int topTwips, int firstId, const Font &font);
    // A notification from one of the panel's controls; false when not ours.
    bool command(int id, int code);
    // The room the rows take below the buttons while a file is listed, in
    // either mode; 0 while none is.
    int heightTwips() const;
    // Row k's Save button; none until the first file has come.
    HWND saveButton(int k) const { return m_rows[static_cast<std::size_t>(k)].save; }

private:
    void makeRows();
    void showView();

    ReceivedFilesPanelModel &m_model;
    struct Row {
        HWND save = nullptr;
        HWND name = nullptr;
        HWND size = nullptr;
        HWND saved = nullptr;
        TwipsRect savePlace;
        TwipsRect namePlace;
    };
    std::array<Row, kReceivedFileRows> m_rows;
    HWND m_parent = nullptr;
    int m_left = 0;
    int m_top = 0;
    int m_firstId = 0;
    const Font *m_font = nullptr;
};

}  // namespace tessaline::win32

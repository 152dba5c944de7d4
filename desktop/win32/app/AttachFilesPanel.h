// The files to send with the message, on the main window below the action
// buttons in encrypt mode: Attach and Remove, the total beside the limit,
// and the list of name and size once a file is attached. Over
// AttachFilesPanelModel, which decides what may be attached and says refusals.
#pragma once

#include "core/models/AttachFilesPanelModel.h"
#include "desktop/win32/Fonts.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace tessaline::win32 {

class AttachFilesPanel {
public:
    // The model is the main window model's part.
    explicit AttachFilesPanel(AttachFilesPanelModel &model) : m_model(model) {}

    void create(HWND parent, int leftTwips, int topTwips, int firstId, const Font &label);
    void setButtonFont(const Font &font);
    // A notification from one of the panel's controls; false when not ours.
    bool command(int id, int code);
    // The panel shows every change of its model once created.
    // The room the panel takes below the buttons, in either mode.
    int heightTwips() const;
    // A notification (WM_NOTIFY) from the list; false when not ours.
    bool notify(const NMHDR &header);
    HWND attachButton() const { return m_attach; }
    HWND removeButton() const { return m_remove; }
    // The list; none until the first file is attached.
    HWND list() const { return m_list; }

private:
    void makeList();
    void showView();
    void fillList();

    AttachFilesPanelModel &m_model;
    HWND m_attach = nullptr;
    HWND m_remove = nullptr;
    HWND m_total = nullptr;
    HWND m_list = nullptr;
    HWND m_parent = nullptr;
    int m_left = 0;
    int m_top = 0;
    int m_firstId = 0;
    const Font *m_label = nullptr;
    std::vector<AttachedFileRow> m_shownRows;
    // The list is being filled: its notifications are not the person's.
    bool m_filling = false;
    std::uint64_t m_attachFocusSerial = 0;
};

}  // namespace tessaline::win32

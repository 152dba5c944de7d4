/*
 * Mirrors the received-files model as rows of controls. create stores the placement, ids and font,
 * and registers showView as the model's change callback, so each model change repaints the rows.
 * The rows' controls are only made by the first showView that finds a row to show. command turns
 * Save clicks into row indexes for the model, and heightTwips lets the main window reserve room
 * only while a row is filled.
 */
#include "desktop/win32/app/ReceivedFilesPanel.h"

#include "desktop/win32/app/Controls.h"
#include "desktop/win32/app/TextFit.h"

#include <algorithm>

namespace tessaline::win32 {

namespace {

constexpr int kRowHeightTwips = 400;
constexpr int kLineHeightTwips = 330;

}  // namespace

// The font is kept by pointer and used later by makeRows, so it must outlive the panel.
void ReceivedFilesPanel::create(HWND parent, int left, int top, int firstId, const Font &font) {
    m_parent = parent;
    m_left = left;
    m_top = top;
    m_firstId = firstId;
    m_font = &font;
    // Registered before the first showView, so no model change after create goes unshown.
    m_model.setViewChanged([this] { showView(); });
    showView();
}

// The rows are made with the first file received, not at start-up: their
// controls delay the window's first showing, for rows most messages never
// fill.
void ReceivedFilesPanel::makeRows() {
    const HWND parent = m_parent;
    const int left = m_left;
    const int top = m_top;
    const int firstId = m_firstId;
    const Font &font = *m_font;
    for (int k = 0; k < kReceivedFileRows; ++k) {
        Row &row = m_rows[static_cast<std::size_t>(k)];
        // Rows stack 400 twips apart, below a 50-twip margin: row 2 starts at top + 50 + 800 = top
        // + 850.
        const int rowTop = top + 50 + k * kRowHeightTwips;
        row.savePlace = {left + 105, rowTop, 1200, kLineHeightTwips};
        row.namePlace = {left + 1400, rowTop + 30, 5200, kLineHeightTwips};
        row.save = MakeControl(parent, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, row.savePlace, firstId + k);
        row.name = MakeControl(parent, L"STATIC", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, row.namePlace, 0);
        row.size = MakeControl(parent, L"STATIC", SS_RIGHT | SS_NOPREFIX, {left + 6700, rowTop + 30, 1500, kLineHeightTwips}, 0);
        row.saved = MakeControl(parent, L"STATIC", SS_LEFT | SS_NOPREFIX, {left + 8350, rowTop + 30, 2200, kLineHeightTwips}, 0);
        for (HWND control : {row.save, row.name, row.size, row.saved}) {
            SetFont(control, font);
            Show(control, false);
        }
    }
}

// One filled row is enough for the full height; the height never shrinks to fit fewer rows.
int ReceivedFilesPanel::heightTwips() const {
    const auto filled = [](const ReceivedFileRow &row) { return row.filled; };
    const auto &rows = m_model.view().rows;
    return std::any_of(rows.begin(), rows.end(), filled) ? kReceivedFilesHeightTwips : 0;
}

bool ReceivedFilesPanel::command(int id, int code) {
    // Only ids from firstId to firstId + kReceivedFileRows − 1 are the panel's.
    if (id < m_firstId || id >= m_firstId + kReceivedFileRows)
        return false;
    // Other notifications from a Save button are still claimed as handled, but do nothing.
    if (code == BN_CLICKED)
        m_model.cmdAppendSaveFileClicked(id - m_firstId);
    return true;
}

void ReceivedFilesPanel::showView() {
    const ReceivedFilesPanelView &view = m_model.view();
    // A null first Save button means the rows are not made yet; while no row is shown, making them
    // is put off.
    if (m_rows[0].save == nullptr) {
        const auto shown = [](const ReceivedFileRow &row) { return row.shown; };
        if (std::none_of(view.rows.begin(), view.rows.end(), shown))
            return;
        makeRows();
    }
    // Each view row k drives control row k, and every row is refreshed on each call, shown or not.
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        const ReceivedFileRow &model = view.rows[k];
        const Row &row = m_rows[k];
        SetText(row.save, view.saveCaption);
        SetText(row.name, model.name);
        SetText(row.size, model.sizeText);
        SetText(row.saved, model.savedText);
        // A longer Save caption takes room from the name, which shortens
        // itself with an ellipsis.
        const RowItem fitted[] = {{row.save, row.savePlace}, {row.name, row.namePlace, nullptr, true}};
        // The Save button and the name share the room up to the name's right edge, so a wider
        // caption narrows the name.
        FitRow(fitted, row.namePlace.left + row.namePlace.width);
        for (HWND control : {row.save, row.name, row.size, row.saved})
            Show(control, model.shown);
    }
}

}  // namespace tessaline::win32

/*
 * Builds a grid of kReceivedFileRows rows and keeps their widgets in m_rows. Each row has a
 * read-only name box, a right-aligned size label, a Save button and a saved label. A Save click
 * passes its row index to the model. The model's view-changed callback reruns showView, which
 * copies each row's texts and visibility from the model's view and then shows or hides the whole
 * panel, so every change goes from the model to the widgets.
 */
#include "desktop/qt/main/ReceivedFilesPanel.h"

#include "desktop/qt/support/CoreStrings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <initializer_list>

namespace tessaline {

namespace {

// Appends the row number to a control name: RowName("txbFile", 2) gives "txbFile2".
QString RowName(const char *control, int k) { return QLatin1String(control) + QString::number(k); }

}  // namespace

ReceivedFilesPanel::ReceivedFilesPanel(ReceivedFilesPanelModel &model, QWidget *parent)
    : QFrame(parent), m_model(model) {
    setObjectName(QStringLiteral("Frame6"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // k is captured by value in each row's click lambda, so row 0's button always reports 0 even
    // after the loop has moved on.
    for (int k = 0; k < kReceivedFileRows; ++k) {
        Row &row = m_rows[static_cast<std::size_t>(k)];
        row.txbFile = new QLineEdit(this);
        row.txbFile->setObjectName(RowName("txbFile", k));
        row.txbFile->setReadOnly(true);
        row.lblFilesize = new QLabel(this);
        row.lblFilesize->setObjectName(RowName("lblFilesize", k));
        row.lblFilesize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.cmdAppendSaveFile = new QPushButton(this);
        row.cmdAppendSaveFile->setObjectName(RowName("cmdAppendSaveFile", k));
        row.lblSaved = new QLabel(this);
        row.lblSaved->setObjectName(RowName("lblSaved", k));
        grid->addWidget(row.txbFile, k, 0);
        grid->addWidget(row.lblFilesize, k, 1);
        grid->addWidget(row.cmdAppendSaveFile, k, 2);
        grid->addWidget(row.lblSaved, k, 3);
        connect(row.cmdAppendSaveFile, &QPushButton::clicked, this, [this, k] { m_model.cmdAppendSaveFileClicked(k); });
    }
    // Only the name column stretches; the size, button and saved columns keep their natural width.
    grid->setColumnStretch(0, 1);
    // The callback captures this, so the model may call it only while the panel exists; the first
    // showView fills the rows at once.
    m_model.setViewChanged([this] { showView(); });
    showView();
}

void ReceivedFilesPanel::showView() {
    const ReceivedFilesPanelView &view = m_model.view();
    // view.rows is indexed with the same k as m_rows, so it must hold at least kReceivedFileRows
    // entries.
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        const Row &row = m_rows[k];
        const ReceivedFileRow &shown = view.rows[k];
        row.txbFile->setText(ToQString(shown.name));
        // Every row's name box gets the same accessible name, taken from the view rather than from
        // the row.
        row.txbFile->setAccessibleName(ToQString(view.fileName));
        row.lblFilesize->setText(ToQString(shown.sizeText));
        row.cmdAppendSaveFile->setText(ToQString(view.saveCaption));
        row.lblSaved->setText(ToQString(shown.savedText));
        // All four controls of a row follow the row's shown flag, so a row without a file
        // disappears as a whole.
        for (QWidget *control :
             std::initializer_list<QWidget *>{row.txbFile, row.lblFilesize, row.cmdAppendSaveFile, row.lblSaved})
            control->setVisible(shown.shown);
    }
    // The panel's own visibility is set only after every row has been filled.
    setVisible(view.visible);
}

}  // namespace tessaline

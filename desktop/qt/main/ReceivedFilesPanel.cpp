#include "ReceivedFilesPanel.h"

#include "Caption.h"
#include "Dialogs.h"
#include "FileOutput.h"
#include "Outcome.h"
#include "ProgramText.h"
#include "SafeFileName.h"
#include "SizeText.h"
#include "StatusText.h"
#include "core/text/Entries.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tessaline {

namespace {

QString RowName(const char *control, int k) { return QLatin1String(control) + QString::number(k); }

}  // namespace

ReceivedFilesPanel::ReceivedFilesPanel(Dialogs &dialogs, QWidget *parent) : QFrame(parent), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("Frame6"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int k = 0; k < kMaxAttachedFiles; ++k) {
        Row &row = m_rows[k];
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
        connect(row.cmdAppendSaveFile, &QPushButton::clicked, this, [this, k] { save(k); });
    }
    grid->setColumnStretch(0, 1);
    SetLanguageDependentText();
    refresh();
}

void ReceivedFilesPanel::receive(std::span<const AttachedFile> files) {
    for (std::size_t k = 0; k < files.size() && k < std::size_t{kMaxAttachedFiles}; ++k) {
        // A record that broke off before the file's size delivered a name
        // without contents; offering it would save nothing, or worse, the
        // contents of an earlier file under the new name.
        if (!files[k].contentsRead)
            continue;
        Row &row = m_rows[static_cast<std::size_t>(k)];
        row.file = files[k];
        row.filled = true;
        row.txbFile->setText(ToQString(row.file.name));
        row.lblFilesize->setText(FormatKilobytes(row.file.size));
        row.lblSaved->clear();
    }
    refresh();
}

void ReceivedFilesPanel::setDecryptMode(bool decrypt) {
    m_decrypt = decrypt;
    refresh();
}

void ReceivedFilesPanel::SetLanguageDependentText() {
    for (Row &row : m_rows) {
        row.cmdAppendSaveFile->setText(GetText(entries::kSaveFileCaption));
        row.txbFile->setAccessibleName(GetPlainText(entries::kReceivedFileName));
        if (!row.lblSaved->text().isEmpty())
            row.lblSaved->setText(GetText(entries::kFileSaved));
    }
}

bool ReceivedFilesPanel::holdsFiles() const {
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Row &row) { return row.filled; });
}

void ReceivedFilesPanel::refresh() {
    for (Row &row : m_rows) {
        row.txbFile->setVisible(row.filled);
        row.lblFilesize->setVisible(row.filled);
        row.cmdAppendSaveFile->setVisible(row.filled);
        row.cmdAppendSaveFile->setEnabled(row.filled);
        row.lblSaved->setVisible(row.filled);
    }
    setVisible(m_decrypt && holdsFiles());
}

void ReceivedFilesPanel::save(int k) {
    Row &row = m_rows[static_cast<std::size_t>(k)];
    if (!row.filled)
        return;
    QString suggested = SafeBaseName(ToQString(row.file.name));
    if (suggested.isEmpty())
        suggested = QStringLiteral("attachment-%1").arg(k + 1);
    // The dialog asks before it hands back the name of an existing file.
    const QString path = m_dialogs.saveFileName(window(), PlainCaption(row.cmdAppendSaveFile->text()), QDir::homePath(), suggested);
    if (path.isEmpty())
        return;
    FileWriteFailure failure;
    if (!WriteWholeFile(path, ToQByteArray(row.file.contents), &failure)) {
        m_dialogs.messageBox(window(), FileNotSavedText(path, failure), GetText(entries::kErrorTitle),
                             DialogIcon::Exclamation);
        return;
    }
    row.lblSaved->setText(GetText(entries::kFileSaved));
}

}  // namespace tessaline

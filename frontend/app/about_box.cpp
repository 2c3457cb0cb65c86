// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/app/about_box.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "frontend/app/dialog_style.h"
#include "frontend/app/object_names.h"
#include "frontend/app/twips.h"
#include "frontend/core/app_info.h"

// The icon's resource lives in a static library, whose registration nothing else would pull
// into the program; the macro must stand outside any namespace.
static void RegisterIconResource() { Q_INIT_RESOURCE(quellix_icons); }

namespace qlix {

// The resource has to be registered before the :/quellix paths can be opened; registering it again
// on a later call does no harm. Each size adds its own picture, 48 giving quellix-48.png, so that
// Qt can pick the closest one instead of scaling a single image.
QIcon ProgramIcon() {
    RegisterIconResource();
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/quellix/quellix-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

// Children are created with the dialog as parent, which deletes them, so no pointer is kept. The
// dialog's size is set last because it depends on where the disclaimer ends.
AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(object_names::kAboutBox);
    const QString title = QString::fromLatin1(kAppTitle);
    setWindowTitle(QStringLiteral("About ") + title);
    const TwipsLayout twips(*this);

    const QIcon icon = ProgramIcon();
    auto* image = new QLabel(this);
    image->setObjectName(object_names::kAboutPicture);
    image->setPixmap(icon.pixmap(twips.Px(1920), twips.Px(1920)));
    // QIcon may return a pixmap smaller than asked for, never a larger one; scaling makes it fill
    // the label either way.
    image->setScaledContents(true);
    image->setGeometry(twips.Px(240), twips.Px(240), twips.Px(1920), twips.Px(1920));

    auto* lbl_title = new QLabel(title, this);
    lbl_title->setObjectName(object_names::kAboutTitle);
    QFont title_font = lbl_title->font();
    title_font.setBold(true);
    // Relative to the dialog's own font: 9 points become 13.5.
    title_font.setPointSizeF(title_font.pointSizeF() * 1.5);
    lbl_title->setFont(title_font);
    twips.Place(lbl_title, 2400, 240, 3120, 480);

    auto* lbl_version = new QLabel(QStringLiteral("Version %1.%2.%3")
                                       .arg(kVersionMajor)
                                       .arg(kVersionMinor)
                                       .arg(kVersionRevision),
                                   this);
    lbl_version->setObjectName(object_names::kAboutVersion);
    twips.Place(lbl_version, 2400, 780, 3120, 285);

    auto* lbl_description = new QLabel(
        QStringLiteral("Makes random single-player levels for Half-Life: it writes the "
                       "settings, runs the level generator and the compile tools, and starts "
                       "the game on the new level."),
        this);
    lbl_description->setObjectName(object_names::kAboutDescription);
    lbl_description->setWordWrap(true);
    // 1140 plus 1020 ends at 2160, level with the foot of the picture (240 plus 1920).
    twips.Place(lbl_description, 2400, 1140, 3120, 1020);

    // The double separator: a grey line over a white one.
    auto* grey = new QFrame(this);
    grey->setObjectName(object_names::kAboutGreyLine);
    grey->setAutoFillBackground(true);
    grey->setPalette(QPalette(Qt::gray, Qt::gray));
    // The height is one pixel, not a twips value, so the line stays thin at any scale. Its 5490
    // leaves 120 free on both sides of the 5730 width.
    grey->setGeometry(twips.Px(120), twips.Px(2280), twips.Px(5490), 1);
    auto* white = new QFrame(this);
    white->setObjectName(object_names::kAboutWhiteLine);
    white->setAutoFillBackground(true);
    white->setPalette(QPalette(Qt::white, Qt::white));
    // The 1 is added after the conversion to pixels, so the white line touches the grey one
    // without a gap or an overlap.
    white->setGeometry(twips.Px(120), twips.Px(2280) + 1, twips.Px(5490), 1);

    auto* label1 = new QLabel(
        QStringLiteral("Every level is new: one seed and one settings file always give the "
                       "same level."),
        this);
    label1->setObjectName(object_names::kAboutNote);
    label1->setWordWrap(true);
    twips.Place(label1, 240, 2400, 3840, 480);

    auto* disclaimer = new QLabel(
        QStringLiteral("Half-Life is a trademark of Valve. Quellix is not made or supported "
                       "by Valve; the game and the compile tools are needed separately."),
        this);
    disclaimer->setObjectName(object_names::kAboutDisclaimer);
    disclaimer->setWordWrap(true);
    twips.Place(disclaimer, 240, 2940, 3840, 480);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // The folder browser gives its Cancel button this same name, so a search by name must start
    // from the right dialog.
    ok->setObjectName(object_names::kDialogCloseButton);
    ok->setDefault(true);
    twips.Place(ok, 4260, 2940, 1260, 345);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The disclaimer is placed to end at 3420, and with the margin of 120 that is 3540, so the
    // minimum of 3555 decides. Only a disclaimer that reaches lower makes the box taller.
    MakeToolDialog(
        *this, QSize(twips.Px(5730),
                     std::max(twips.Px(3555), disclaimer->geometry().bottom() + twips.Px(120))));
}

}  // namespace qlix

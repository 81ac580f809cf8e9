/*
 * Shows the sign-in window and carries a sign-in through to the main window. The constructor
 * builds the boxes and an information area, opens the company database and fills in what it can
 * read from it. cmdLogin_Click reads the user, his rights and the ribbon first, writes the Login
 * row next and only then changes the signed-in values and the main window; cmdCancel_Click lets
 * the company go instead. The two web forms share sendForm. After a sign-in takeLoginBackup starts
 * the day's backup, whose outcome comes back to reportDailyBackup.
 */
#include "shell/frmLogin.h"

#include "companies/DailyBackup.h"
#include "companies/DataFiles.h"
#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "data/ErrorReporter.h"
#include "data/Globals.h"
#include "data/TextHelpers.h"
#include "platform/db/Transaction.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EntryForm.h"
#include "platform/ui/Idle.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowShape.h"
#include "shell/Globals.h"
#include "shell/LoginPanels.h"
#include "shell/MdiMain.h"
#include "shell/SignIn.h"
#include "shell/WebForms.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace shell {

namespace {

// Without a main window the text is dropped, so callers need no check of their own.
void showBackupStatus(const QString &text, const QString &tip = QString())
{
    if (MdiMain *main = MdiMain::instance())
        main->showBackupStatus(text, tip);
}

QString damagedCompanyText(const companies::DailyBackupResult &r)
{
    QString text = QStringLiteral("The company file of %1 is damaged, so today's backup was "
                                  "not taken:\n%2\n\n")
                       .arg(r.companyName, r.description);
    if (r.lastSoundCopy.isEmpty())
        return text + QStringLiteral("There is no earlier copy in the Backup folder.");
    // arg works on this literal only and `text` is joined on afterwards, so a "%1" that happens to
    // stand in the company's name or in the error description is not taken for a place to fill.
    return text + QStringLiteral("The last sound copy is\n%1\nwritten on %2. \"Restore\" takes "
                                 "it back.")
                      .arg(QDir::toNativeSeparators(r.lastSoundCopy),
                           r.lastSoundWritten.toString(QStringLiteral("dd-MM-yyyy 'at' HH:mm")));
}

// The function startDailyBackup is given to report the outcome. Each outcome puts a line in the
// main window's status; a failed backup and a damaged file also raise a box, held back until the
// program is idle so that it does not break into the user's work.
void reportDailyBackup(const companies::DailyBackupResult &r)
{
    using Kind = companies::DailyBackupResult::Kind;
    // The main window, not the login window, is tied to the delayed boxes: the login window has
    // already been closed when the backup starts.
    QObject *context = MdiMain::instance();
    switch (r.kind) {
    case Kind::Taken:
        // The file's name; its whole path in the tip.
        showBackupStatus(QStringLiteral("Today's backup of %1 is taken: %2")
                             .arg(r.companyName, QFileInfo(r.file).fileName()),
                         QDir::toNativeSeparators(r.file));
        break;
    case Kind::Stood:
        showBackupStatus(
            QStringLiteral("Today's backup of %1 was taken earlier.").arg(r.companyName));
        break;
    case Kind::Elsewhere:
        showBackupStatus(QStringLiteral("Today's backup of %1 is being taken by another program.")
                             .arg(r.companyName));
        break;
    case Kind::Failed:
        showBackupStatus(
            QStringLiteral("Today's backup of %1 failed: %2").arg(r.companyName, r.description));
        // The result is captured by value, because `r` is only a reference and the box is shown
        // after this function has returned.
        ui::atNextIdleMoment(context, [r] { data::ReportDatabaseError(r.number, r.description); });
        break;
    case Kind::Damaged:
        showBackupStatus(
            QStringLiteral("The company file of %1 is damaged: today's backup was not taken.")
                .arg(r.companyName));
        ui::atNextIdleMoment(context, [r] {
            ui::message(damagedCompanyText(r), ui::Buttons::Ok, ui::Icon::Critical,
                        QStringLiteral("Damaged Company File"));
        });
        break;
    }
}

} // namespace

// The "Taking" line goes up before the start, so that the line for the outcome replaces it and not
// the other way round.
void takeLoginBackup(const QString &companyName, const QString &dataFolder)
{
    showBackupStatus(QStringLiteral("Taking today's backup of %1...").arg(companyName));
    companies::startDailyBackup(companyName, dataFolder, companies::dailyBackupRoot(),
                                QDate::currentDate(), &reportDailyBackup);
}

namespace {

// The sign-in boxes' initial texts, which a sign-in takes as typed when left in place.
const QString kLoginUserNameHint = QStringLiteral("Enter User Name");
// eventFilter compares the boxes with these same two texts to tell whether a box still holds its
// initial text, so the boxes must be filled from the constants and not from copies.
const QString kLoginPasswordHint = QStringLiteral("Enter Password");

// The three arrays here, cmdFree and galleries share one index: 1 is fraCaseStudies, "Case
// Studies" and pictures 12 to 23. Reordering one means reordering them all; the order on screen is
// set apart, in buildInformationArea.
const char *const kTabNames[8] = {"fraGST",        "fraCaseStudies", "fraBasicTraining",
                                  "fraEnglish",    "fraResources",   "fraSoftwares",
                                  "fraFoundation", "fraAdvanced"};
const char *const kTabCaptions[8] = {"GST",       "Case Studies", "Basic Training", "English",
                                     "Resources", "Softwares",    "Foundation",     "Advanced"};
// The first picture index of each gallery, by tab (72 to 75 are the social strip's).
const int kFirstPicture[8] = {0, 12, 24, 36, 48, 60, 76, 88};

const QString kSelectedTab =
    QStringLiteral("background: rgb(28, 135, 200); color: white; border: none; padding: 4px;");
const QString kPlainTab =
    QStringLiteral("background: white; color: black; border: none; padding: 4px;");

// A head over shoulders. drawPie counts in sixteenths of a degree, so 180 * 16 is half a turn from
// three o'clock, the upper half of an ellipse whose centre is at y = 91: it fills y = 56 to 91.
QPixmap loginPicture()
{
    QPixmap pm(96, 96);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1C, 0x87, 0xC8));
    p.drawEllipse(QPointF(48, 32), 20, 20);
    p.drawPie(QRectF(14, 56, 68, 70), 0, 180 * 16);
    return pm;
}

// The limit of 250 characters holds for pasted text too; buildJobPanel keeps the job description
// to the same length by other means.
QLineEdit *limitedLine(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(250);
    return e;
}

} // namespace

// All widgets are made before the database is touched, so the window is complete and can be
// cancelled even when the company does not open.
frmLogin::frmLogin(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    ui::setWindowShape(this, {ui::Placement::TopLeft, ui::Frame::None, false});
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(1360, 640);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 8, 8);
    row->addWidget(buildSignIn(), 0, Qt::AlignTop);
    // Has to come before the loop over the children below and before prepareInformationArea, which
    // both need the widgets it makes.
    fraInformation = buildInformationArea();
    row->addWidget(fraInformation, 1);
    row->addStretch();
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    row->addWidget(cmdCancel, 0, Qt::AlignTop | Qt::AlignRight);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    // Escape presses the Cancel button rather than closing the window, so it takes the same steps:
    // with a form panel open the first press closes only the panel. The context limits the key to
    // times when the focus is in this window.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, cmdCancel, &QPushButton::click);
    // The order is built pair by pair, each call starting from the widget the one before has
    // placed, so these calls must keep their sequence.
    setTabOrder(txtUserName, txtPassword);
    setTabOrder(txtPassword, cmdLogin);
    setTabOrder(cmdLogin, cmdCancel);

    // Enter moves to the next field (or presses the button), as everywhere in the program.
    auto *entry = new ui::EntryForm(this);
    // The search goes through all levels, so the fields of the two form panels are added as well,
    // and QAbstractButton covers push, tool and radio buttons alike. The job description is a
    // QPlainTextEdit and is not added here, as a text of several lines needs Enter for itself.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QAbstractButton *>(w))
            entry->addField(w);
    // The sign-in boxes select their text on focus and the password hides as it is typed.
    txtUserName->installEventFilter(this);
    txtPassword->installEventFilter(this);

    // The opening steps: the company first, which the information area reads; one that does
    // not open has said why, and nothing more is read from it.
    const bool opened = data::OpenCompanyDatabase();
    try {
        prepareInformationArea();
    } catch (const db::DbError &e) {
        // A failed read costs only the information area: the error is shown and the window goes on
        // to the helpline and the sign-in.
        ui::errorBox(e.number(), e.description());
    }
    if (opened)
        showHelpline();
    // Gaining the focus also makes eventFilter select the initial text, so that typing replaces
    // it.
    txtUserName->setFocus();
}

QWidget *frmLogin::buildSignIn()
{
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("fraSignIn"));
    box->setFixedWidth(340);
    auto *column = new QVBoxLayout(box);
    Image1 = new QLabel(box);
    Image1->setPixmap(loginPicture());
    Image1->setAlignment(Qt::AlignCenter);
    Label1 = new QLabel(QStringLiteral("LOGIN"), box);
    // Starts from the label's own font, so the heading keeps the program's typeface and only grows
    // by 8 points.
    QFont heading = Label1->font();
    heading.setPointSize(heading.pointSize() + 8);
    heading.setBold(true);
    Label1->setFont(heading);
    Label1->setAlignment(Qt::AlignCenter);
    txtUserName = new QLineEdit(kLoginUserNameHint, box);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit(kLoginPasswordHint, box);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    data::installKeyFilter(txtPassword, data::KeyPressNoQuotes);
    cmdLogin = new QPushButton(QStringLiteral("&Login"), box);
    cmdLogin->setObjectName(QStringLiteral("cmdLogin"));
    cmdLogin->setMinimumHeight(34);
    connect(cmdLogin, &QPushButton::clicked, this, &frmLogin::cmdLogin_Click);
    auto *helpline = new QLabel(QStringLiteral("Helpline No."), box);
    // Both labels stay empty until showHelpline finds something to put in them.
    lblH1 = new QLabel(box);
    lblH1->setObjectName(QStringLiteral("lblH1"));
    lblH2 = new QLabel(box);
    lblH2->setObjectName(QStringLiteral("lblH2"));
    column->addWidget(Image1);
    column->addWidget(Label1);
    column->addSpacing(12);
    column->addWidget(txtUserName);
    column->addWidget(txtPassword);
    column->addWidget(cmdLogin);
    column->addSpacing(24);
    column->addWidget(helpline);
    column->addWidget(lblH1);
    column->addWidget(lblH2);
    column->addStretch();
    return box;
}

// Fills the members that selectTab, GetLabel, the form handlers and eventFilter work on. They use
// these widgets without a check for null, so each must be created here even though the area is not
// shown.
QFrame *frmLogin::buildInformationArea()
{
    auto *area = new QFrame(this);
    area->setObjectName(QStringLiteral("fraInformation"));
    auto *column = new QVBoxLayout(area);

    fraOur = new QFrame(area);
    fraOur->setObjectName(QStringLiteral("fraOur"));
    auto *ourColumn = new QVBoxLayout(fraOur);
    auto *tabs = new QHBoxLayout;
    // Buttons are created in index order, so that cmdFree[i] belongs to gallery i, and each click
    // handler keeps its own copy of i. Only the loop that fills the row changes the order seen.
    for (int i = 0; i < 8; ++i) {
        auto *tab = new QToolButton(fraOur);
        tab->setObjectName(QStringLiteral("cmdFree%1").arg(i));
        tab->setText(QLatin1String(kTabCaptions[i]));
        tab->setStyleSheet(kPlainTab);
        connect(tab, &QToolButton::clicked, this, [this, i] { selectTab(i); });
        cmdFree << tab;
    }
    // From left to right the tabs stand in the order 6, 7, 0, 1, 2, 3, 4, 5.
    for (int i : {6, 7, 0, 1, 2, 3, 4, 5})
        tabs->addWidget(cmdFree[i]);
    tabs->addStretch();
    ourColumn->addLayout(tabs);

    // One hundred pictures: eight galleries of 12 take 96, and the social strip takes the four
    // from 72 to 75. Each picture goes into just one layout, so a change to kFirstPicture must not
    // make the ranges overlap.
    for (int i = 0; i < 100; ++i) {
        auto *picture = new QLabel(area);
        picture->setObjectName(QStringLiteral("picture%1").arg(i));
        picture->setFixedSize(96, 64);
        picture->setFrameShape(QFrame::Box);
        pictures << picture;
    }
    auto *stack = new QStackedLayout;
    // StackAll lays the galleries over each other and leaves all of them visible; which one is
    // seen is decided by selectTab, which hides and shows them itself.
    stack->setStackingMode(QStackedLayout::StackAll);
    for (int t = 0; t < 8; ++t) {
        auto *gallery = new QFrame(fraOur);
        gallery->setObjectName(QLatin1String(kTabNames[t]));
        auto *grid = new QGridLayout(gallery);
        // Fills rows of four: k = 7 goes to row 1, column 3, and for gallery 6 that is picture 76
        // + 7 = 83.
        for (int k = 0; k < 12; ++k)
            grid->addWidget(pictures[kFirstPicture[t] + k], k / 4, k % 4);
        stack->addWidget(gallery);
        galleries << gallery;
    }
    ourColumn->addLayout(stack);
    column->addWidget(fraOur);

    fraSocial = new QFrame(area);
    fraSocial->setObjectName(QStringLiteral("fraSocial"));
    auto *social = new QHBoxLayout(fraSocial);
    for (int k = 72; k < 76; ++k)
        social->addWidget(pictures[k]);
    column->addWidget(fraSocial);

    auto *forms = new QHBoxLayout;
    auto *operatorColumn = new QVBoxLayout;
    lblOperator = new QLabel(QStringLiteral("Need an Operator or Salesman..?"), area);
    cmdPostFree = new QToolButton(area);
    cmdPostFree->setObjectName(QStringLiteral("cmdPostFree"));
    cmdPostFree->setIconSize(QSize(64, 48));
    connect(cmdPostFree, &QToolButton::clicked, this, &frmLogin::cmdPostFree_Click);
    operatorColumn->addWidget(lblOperator);
    operatorColumn->addWidget(cmdPostFree);
    auto *customersColumn = new QVBoxLayout;
    lblCustomers = new QLabel(QStringLiteral("Know prospective software customers.."), area);
    cmdFriends = new QToolButton(area);
    cmdFriends->setObjectName(QStringLiteral("cmdFriends"));
    cmdFriends->setIconSize(QSize(64, 48));
    connect(cmdFriends, &QToolButton::clicked, this, &frmLogin::cmdFriends_Click);
    customersColumn->addWidget(lblCustomers);
    customersColumn->addWidget(cmdFriends);
    forms->addLayout(operatorColumn);
    forms->addLayout(customersColumn);
    forms->addStretch();
    column->addLayout(forms);

    // Both panels hide themselves when built; cmdPostFree_Click and cmdFriends_Click bring them
    // up.
    fraJob = buildJobPanel(area);
    fraFriends = buildLeadsPanel(area);
    column->addWidget(fraJob);
    column->addWidget(fraFriends);

    lblWebsite = new QLabel(area);
    lblWebsite->setObjectName(QStringLiteral("lblWebsite"));
    lblLearn = new QLabel(area);
    lblLearn->setObjectName(QStringLiteral("lblLearn"));
    // A QLabel has no clicked signal, so the press is caught in eventFilter and the hand cursor
    // tells the user that the text can be clicked.
    for (QLabel *l : {lblWebsite, lblLearn}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    auto *links = new QHBoxLayout;
    links->addWidget(lblWebsite);
    links->addWidget(lblLearn);
    links->addStretch();
    column->addLayout(links);
    column->addStretch();

    // The area sits in a container that nothing shows.
    area->hide();
    return area;
}

QFrame *frmLogin::buildJobPanel(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("fraJob"));
    panel->setFrameShape(QFrame::Box);
    auto *column = new QVBoxLayout(panel);
    // The X is part of the label's text, not a button: a press anywhere on this line closes the
    // panel, through eventFilter.
    lblClose = new QLabel(
        QStringLiteral("Looking for Someone to work for your Organization...?                  X"),
        panel);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->setCursor(Qt::PointingHandCursor);
    lblClose->installEventFilter(this);
    column->addWidget(lblClose);
    column->addWidget(new QLabel(QStringLiteral("Job Assistance Initiative"), panel));
    auto *aim =
        new QLabel(QStringLiteral("An Initiative to increase employement opprtunities by providing "
                                  "competent candidates to business and industry."),
                   panel);
    aim->setWordWrap(true);
    column->addWidget(aim);
    auto *how = new QLabel(
        QStringLiteral("If you are looking for someone to help you in Billing /  Accounts / "
                       "Sales and stock / Marketing / Finance Management or any other kind of "
                       "job, just fillup this form and let our team help you find suitable "
                       "candidate as per your requirement and job profile."),
        panel);
    how->setWordWrap(true);
    column->addWidget(how);

    auto *grid = new QGridLayout;
    cboJobProfile = new QComboBox(panel);
    cboJobProfile->setObjectName(QStringLiteral("cboJobProfile"));
    // The list only makes suggestions. The box is editable, and PostJobRequirement sends the text
    // it shows, whether picked or typed.
    cboJobProfile->setEditable(true);
    cboJobProfile->addItems({QStringLiteral("Computer Operator"), QStringLiteral("Accountant"),
                             QStringLiteral("CA"), QStringLiteral("ERP Consultant"),
                             QStringLiteral("HR"), QStringLiteral("Marketing Executive"),
                             QStringLiteral("Salesman"), QStringLiteral("Stock Manager"),
                             QStringLiteral("Website Designer")});
    grid->addWidget(new QLabel(QStringLiteral("Job Profile"), panel), 0, 0);
    grid->addWidget(cboJobProfile, 0, 1);

    optFullTime = new QRadioButton(QStringLiteral("Full Time"), panel);
    optPartTime = new QRadioButton(QStringLiteral("Part Time"), panel);
    // Each question has a button group of its own, so that a choice under Timings never clears one
    // under Prefered. Full Time and Male are checked from the start, so both questions have an
    // answer even if the user touches neither.
    m_timings = new QButtonGroup(panel);
    m_timings->addButton(optFullTime);
    m_timings->addButton(optPartTime);
    optFullTime->setChecked(true);
    auto *timings = new QHBoxLayout;
    timings->addWidget(optFullTime);
    timings->addWidget(optPartTime);
    grid->addWidget(new QLabel(QStringLiteral("Timings"), panel), 1, 0);
    grid->addLayout(timings, 1, 1);

    auto *preferred = new QFrame(panel);
    auto *genders = new QHBoxLayout(preferred);
    optMale = new QRadioButton(QStringLiteral("Male "), preferred);
    optFemale = new QRadioButton(QStringLiteral("Female"), preferred);
    optAnyOne = new QRadioButton(QStringLiteral("Any one"), preferred);
    m_gender = new QButtonGroup(preferred);
    for (QRadioButton *b : {optMale, optFemale, optAnyOne}) {
        m_gender->addButton(b);
        genders->addWidget(b);
    }
    optMale->setChecked(true);
    grid->addWidget(new QLabel(QStringLiteral("Prefered"), panel), 2, 0);
    grid->addWidget(preferred, 2, 1);

    cboQualification = new QComboBox(panel);
    cboQualification->setObjectName(QStringLiteral("cboQualification"));
    cboQualification->setEditable(true);
    cboQualification->addItems({QStringLiteral("Graduate"), QStringLiteral("Under Graduate"),
                                QStringLiteral("Post Graduate"), QStringLiteral("Matric"),
                                QStringLiteral("Anyone")});
    grid->addWidget(new QLabel(QStringLiteral("Must be"), panel), 3, 0);
    grid->addWidget(cboQualification, 3, 1);

    txtSpecificQualification = limitedLine(panel, "txtSpecificQualification");
    grid->addWidget(new QLabel(QStringLiteral("Any Specific Qualification Required"), panel), 4, 0);
    grid->addWidget(txtSpecificQualification, 4, 1);
    txtJobDescription = new QPlainTextEdit(panel);
    txtJobDescription->setObjectName(QStringLiteral("txtJobDescription"));
    txtJobDescription->setMaximumHeight(70);
    // QPlainTextEdit has no length limit of its own, so anything beyond 250 characters is cut off
    // after each change. setPlainText raises textChanged again, but that second run finds exactly
    // 250 characters and stops there.
    connect(txtJobDescription, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtJobDescription->toPlainText();
        if (text.size() > 250)
            txtJobDescription->setPlainText(text.left(250));
    });
    grid->addWidget(new QLabel(QStringLiteral("Job Description (In Brief)"), panel), 5, 0);
    grid->addWidget(txtJobDescription, 5, 1);
    column->addLayout(grid);

    cmdSubmit = new QToolButton(panel);
    cmdSubmit->setObjectName(QStringLiteral("cmdSubmit"));
    cmdSubmit->setText(QStringLiteral("Submit"));
    connect(cmdSubmit, &QToolButton::clicked, this, &frmLogin::PostJobRequirement);
    column->addWidget(cmdSubmit, 0, Qt::AlignRight);
    panel->hide();
    return panel;
}

// Built like the job panel: hidden at first, closed by a press on its top line, and sent by its
// Submit button, which calls PostLeads.
QFrame *frmLogin::buildLeadsPanel(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("fraFriends"));
    panel->setFrameShape(QFrame::Box);
    auto *column = new QVBoxLayout(panel);
    lblClose1 = new QLabel(
        QStringLiteral(
            "Refer your Friends and win Gold & Silver Coins sure                          x"),
        panel);
    lblClose1->setObjectName(QStringLiteral("lblClose1"));
    lblClose1->setCursor(Qt::PointingHandCursor);
    lblClose1->installEventFilter(this);
    column->addWidget(lblClose1);
    column->addWidget(new QLabel(QStringLiteral("Win Silver Coin for each successful reference "
                                                "and Gold Coin on every 10 successful "
                                                "references"),
                                 panel));
    column->addWidget(new QLabel(
        QStringLiteral("            Share details of Prospective Software Leads here"), panel));

    txtBusinessName = limitedLine(panel, "txtBusinessName");
    txtAddress = limitedLine(panel, "txtAddress");
    txtCity = limitedLine(panel, "txtCity");
    txtState = limitedLine(panel, "txtState");
    txtContactPerson = limitedLine(panel, "txtContactPerson");
    txtContactNo = limitedLine(panel, "txtContactNo");
    txtEmail = limitedLine(panel, "txtEmail");
    txtNatureofBusiness = limitedLine(panel, "txtNatureofBusiness");
    auto *grid = new QGridLayout;
    // `col` counts pairs of label and box, so pair 0 uses grid columns 0 and 1 and pair 1 uses
    // columns 2 and 3. Only row 2 holds two pairs, City and State; in the other rows the box spans
    // columns 1 to 3, so that all right edges line up.
    const auto add = [&](int row, int col, const QString &label, QLineEdit *edit) {
        grid->addWidget(new QLabel(label, panel), row, col * 2);
        grid->addWidget(edit, row, col * 2 + 1, 1, col == 0 && row != 2 ? 3 : 1);
    };
    add(0, 0, QStringLiteral("Business Name"), txtBusinessName);
    add(1, 0, QStringLiteral("Address"), txtAddress);
    add(2, 0, QStringLiteral("City"), txtCity);
    add(2, 1, QStringLiteral("State"), txtState);
    add(3, 0, QStringLiteral("Name of Contact Person"), txtContactPerson);
    add(4, 0, QStringLiteral("Contact No."), txtContactNo);
    add(5, 0, QStringLiteral("Email"), txtEmail);
    add(6, 0, QStringLiteral("Nature of Business"), txtNatureofBusiness);
    column->addLayout(grid);

    cmdSubmit1 = new QToolButton(panel);
    cmdSubmit1->setObjectName(QStringLiteral("cmdSubmit1"));
    cmdSubmit1->setText(QStringLiteral("Submit"));
    connect(cmdSubmit1, &QToolButton::clicked, this, &frmLogin::PostLeads);
    column->addWidget(cmdSubmit1, 0, Qt::AlignRight);
    panel->hide();
    return panel;
}

// Can throw db::DbError, which the constructor catches. With no company open it ends before the
// tab is read, and no tab is selected.
void frmLogin::prepareInformationArea()
{
    GetLabel();
    fraOur->show();
    fraSocial->show();
    // The tutorial tab cycles from one sign-in to the next, kept in the company (moved on by
    // the sign-in, so an opening cancelled saves nothing).
    if (!data::isCompanyDatabaseOpen())
        return;
    // When tutorialTab gives nothing, no tab is picked; a number outside 0 to 7 is ignored by
    // selectTab.
    if (const std::optional<int> tab = shell::tutorialTab())
        selectTab(*tab);
}

// The label is set only from a row whose WebSite is not null. Otherwise it stays empty, and
// openWebsite does nothing for an empty label.
void frmLogin::GetLabel()
{
    const std::optional<db::Recordset> develop = readDevelop();
    if (develop && !develop->isEmpty() && !develop->isNull(QStringLiteral("WebSite")))
        lblWebsite->setText(develop->text(QStringLiteral("WebSite")));
}

// Catches its own database errors because the constructor calls it outside any try: an exception
// that got out would end the making of the window. The name and the mobile number are set
// separately, so either may be missing.
void frmLogin::showHelpline()
{
    try {
        const std::optional<shell::Helpline> helpline = shell::readHelpline();
        if (!helpline)
            return;
        if (helpline->installedBy)
            lblH1->setText(*helpline->installedBy);
        if (helpline->installedByMobile)
            lblH2->setText(*helpline->installedByMobile);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Puts everything back to the plain state first and then marks one tab, so it needs no knowledge
// of which tab was selected before. An open form panel is closed too.
void frmLogin::selectTab(int index)
{
    // The index comes from the tab buttons but also from tutorialTab, so it is checked before it
    // is used on the two lists of eight.
    if (index < 0 || index > 7)
        return;
    for (QFrame *g : std::as_const(galleries))
        g->hide();
    fraJob->hide();
    fraFriends->hide();
    for (QToolButton *tab : std::as_const(cmdFree))
        tab->setStyleSheet(kPlainTab);
    cmdFree[index]->setStyleSheet(kSelectedTab);
    galleries[index]->show();
    m_selectedTab = index;
}

// Puts the two lists back on their first entries; the other fields keep what was typed before. The
// leads panel is hidden first, so that only one of the two is open at a time.
void frmLogin::cmdPostFree_Click()
{
    cboJobProfile->setCurrentIndex(0);
    cboQualification->setCurrentIndex(0);
    fraFriends->hide();
    fraJob->show();
}

void frmLogin::cmdFriends_Click()
{
    fraJob->hide();
    fraFriends->show();
}

void frmLogin::openWebsite()
{
    // QUrl::fromUserInput also accepts an address written without its scheme, as people tend to
    // store it.
    if (!lblWebsite->text().isEmpty())
        shell::openWebAddress(QUrl::fromUserInput(lblWebsite->text()));
}

// The order matters: checks that need no database, then the reads, then the Login row, then the
// signed-in values and the main window. Any failure before the last stage leaves the window open
// for another try.
void frmLogin::cmdLogin_Click()
{
    // Blanks around the name are dropped, but the password is taken exactly as typed, as blanks
    // may belong to it.
    const QString name = txtUserName->text().trimmed();
    const QString password = txtPassword->text();
    if (name.isEmpty()) {
        ui::message(QStringLiteral("Invalid User Name"));
        return;
    }
    if (password.isEmpty()) {
        ui::message(QStringLiteral("Invalid Password"));
        return;
    }
    try {
        // Asked again here because the window also stays up when the constructor's opening has
        // failed, so a database open at this point cannot be taken for granted.
        if (!data::OpenCompanyDatabase())
            return; // the opener has shown why
        const std::optional<SignedInUser> user = findUser(name, password);
        if (!user) {
            // One text for an unknown name and for a wrong password: findUser returns nothing in
            // both cases and does not tell them apart.
            ui::message(QStringLiteral("Access Denied!"), ui::Buttons::Ok, ui::Icon::Exclamation);
            return;
        }
        checkPositionStillHeld(*user);
        // Everything is read before anything changes, so a failure leaves the main window
        // and the signed-in values as they were.
        const CompanyHeading company = readCompanyHeading();
        // His rights are read for the position just read from his row, not through a user
        // signed in before (of another company, maybe) who holds a position of that name.
        const qint64 signedInBefore = std::exchange(data::CurrentUserID, 0);
        // If reading the rights or writing the Login row throws, the guard puts the earlier user's
        // number back on the way out; without it CurrentUserID would be left at 0.
        auto keepSignedIn = qScopeGuard([&] { data::CurrentUserID = signedInBefore; });
        const MenuStates states = openMenuStates(user->position);
        const RibbonPlan ribbon = ribbonPlan(user->position);
        // Stands after all the reads, so a sign-in whose rights cannot be read leaves no Login row
        // behind.
        recordLogin(user->userId, QDateTime::currentDateTime());
        // From here the old number must not come back: the guard would otherwise run at the end of
        // the block and overwrite the new CurrentUserID.
        keepSignedIn.dismiss();
        data::CurrentUserPosition = user->position;
        data::CurrentUserName = user->userName;
        data::CurrentUserID = user->userId;
        if (MdiMain *main = MdiMain::instance()) {
            // The caption shows the name as typed, without its outer blanks, while CurrentUserName
            // holds it as stored in the Users row.
            main->setWindowTitle(signedInCaption(company, name, user->position, data::DataPath));
            main->applyOpenState(states);
            main->applyRibbon(ribbon);
            // The day's backup runs once the main window is in front, not before it.
            QTimer::singleShot(
                0, main, [name = company.companyName] { takeLoginBackup(name, data::DataPath); });
        }
        // The backup queued above does not depend on this window: its timer belongs to the main
        // window, it carries a copy of the company's name, and it fires only after this handler
        // has returned to the event loop.
        close();
    } catch (const platform::Refusal &refusal) {
        // Like the handlers after it, this leaves the window open with the typed name and password
        // still in the boxes, as close() is reached only when nothing was thrown.
        ui::showRefusal(refusal);
    } catch (const data::CompanyFileDamaged &e) {
        ui::errorBox(e.number(),
                     e.withOutcome(QStringLiteral("Nobody was signed in.")).description());
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Takes back one step at a time: an open form panel is closed first and the sign-in goes on; only
// with both panels closed does Cancel leave the window.
void frmLogin::cmdCancel_Click()
{
    // isHidden tells the panel's own state. isVisible would not do here, as it is also false for a
    // panel that was shown inside a hidden parent.
    if (!fraJob->isHidden()) {
        fraJob->hide();
        return;
    }
    if (!fraFriends->isHidden()) {
        fraFriends->hide();
        return;
    }
    if (MdiMain *main = MdiMain::instance())
        main->ShowCompanyClosedState();
    // Nobody signed in: the company is let go and the start screen is shown again, to open a
    // company (this one again, or another) or for its Repair.
    data::CloseCompanyDatabase();
    close();
    ui::openWindow(QStringLiteral("frmCompanyMaster"));
}

// Sends either form: `fields` adds the form's own entries to the shared ones. Returns true only
// when the service has answered with a reference, so a caller that hides its panel or clears its
// boxes on true keeps the typed text after a failure.
bool frmLogin::sendForm(const std::function<FormFields(const FormFields &)> &fields,
                        const QString &success, const QString &failure)
{
    std::optional<FormFields> installation;
    try {
        installation = installationFields();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return false;
    }
    // Without a Company row nothing is sent and no message is shown.
    if (!installation)
        return false;
    const QString reply = postToVendor(fields(*installation));
    // Covers a missing host, a failed request and a refusal alike, as postToVendor returns an
    // empty text for the first two, and that is no reference.
    if (!isReference(reply)) {
        ui::message(failure, ui::Buttons::Ok, ui::Icon::Information);
        return false;
    }
    // The reply is shown whole, with anything that follows the number.
    ui::message(success + QStringLiteral("\nReference ID = ") + reply, ui::Buttons::Ok,
                ui::Icon::Information);
    return true;
}

void frmLogin::PostJobRequirement()
{
    JobRequirement job;
    job.jobProfile = cboJobProfile->currentText();
    // When neither button is checked an empty text is sent, not a guess. The same holds for the
    // gender below.
    job.timings = optPartTime->isChecked()   ? QStringLiteral("Part Time")
                  : optFullTime->isChecked() ? QStringLiteral("Full Time")
                                             : QString();
    // The words sent are written out here, not taken from the captions, which differ: the buttons
    // read "Male " with a blank and "Any one" in two words.
    job.gender = optMale->isChecked()     ? QStringLiteral("Male")
                 : optFemale->isChecked() ? QStringLiteral("Female")
                 : optAnyOne->isChecked() ? QStringLiteral("Anyone")
                                          : QString();
    job.qualification = cboQualification->currentText();
    job.specificQualification = txtSpecificQualification->text();
    job.jobDescription = txtJobDescription->toPlainText();
    // The lambda may refer to the local `job`, because sendForm calls it before it returns.
    if (sendForm([&](const FormFields &common) { return jobRequirementFields(common, job); },
                 QStringLiteral("Thanks for posting your job requirements"),
                 QStringLiteral("Make sure your internet connection is working\n"
                                "Can not connect to job server")))
        fraJob->hide();
}

void frmLogin::PostLeads()
{
    // Listed once so that all eight boxes can be emptied after a success; a box added to the panel
    // belongs here and in the Lead below.
    const QList<QLineEdit *> boxes{txtBusinessName,  txtAddress,   txtCity,  txtState,
                                   txtContactPerson, txtContactNo, txtEmail, txtNatureofBusiness};
    // Filled by position, so the texts must follow the order of Lead's members. They are all
    // strings, so two swapped entries would still compile and arrive under each other's names.
    const Lead lead{txtBusinessName->text(), txtAddress->text(),         txtCity->text(),
                    txtState->text(),        txtContactPerson->text(),   txtContactNo->text(),
                    txtEmail->text(),        txtNatureofBusiness->text()};
    if (!sendForm([&](const FormFields &common) { return leadFields(common, lead); },
                  QStringLiteral("Thanks for sharing software leads with us.\n"
                                 "Upon successful conversion of this lead, you will get a silver "
                                 "coin\nShare more contacts and get a chance to win Gold Coin on "
                                 "successful conversion of 10 leads"),
                  QStringLiteral("Make sure your internet connection is working\n"
                                 "Can not connect to leads server\nPlease try again")))
        return;
    // Reached only after the service has taken the lead; after a failure the boxes keep their text
    // for another try.
    for (QLineEdit *box : boxes)
        box->clear();
    fraFriends->hide();
}

// Watches the labels that act as buttons and the two sign-in boxes. Only a press on one of those
// labels is used up here; every other event goes on to the widget, so the boxes keep their normal
// behaviour.
bool frmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == lblClose)
            fraJob->hide();
        else if (watched == lblClose1)
            fraFriends->hide();
        else if (watched == lblWebsite || watched == lblLearn)
            openWebsite();
        else
            return QWidget::eventFilter(watched, event);
        // True ends the event here, so the label itself never sees the press.
        return true;
    }
    if (event->type() == QEvent::FocusIn && (watched == txtUserName || watched == txtPassword)) {
        auto *edit = static_cast<QLineEdit *>(watched);
        // Delayed until the event loop runs again: when the focus comes from a click, the press is
        // handled after this event and would drop a selection made at once.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    // A click into a box still holding its initial text selects that text, also in the box
    // that already had the focus (the click itself would drop the selection and leave the
    // cursor inside the text), so what is typed next replaces it.
    if (event->type() == QEvent::MouseButtonRelease &&
        ((watched == txtUserName && txtUserName->text() == kLoginUserNameHint) ||
         (watched == txtPassword && txtPassword->text() == kLoginPasswordHint))) {
        // The filter runs before the box has handled the release, so the selection again waits
        // until the box is done with it.
        QTimer::singleShot(0, static_cast<QLineEdit *>(watched), &QLineEdit::selectAll);
    }
    // The box starts in plain view so that its initial text can be read. The mode changes before
    // the key reaches the box, so even the first character typed is hidden; any key does it, and
    // nothing here turns it back.
    if (event->type() == QEvent::KeyPress && watched == txtPassword)
        txtPassword->setEchoMode(QLineEdit::Password);
    return QWidget::eventFilter(watched, event);
}

} // namespace shell

/*
 * Builds the field lists of the login window's two web forms, posts them and judges the reply.
 * installationFields gathers the part both forms share; jobRequirementFields or leadFields puts
 * the operation's name in front and the form's own entries behind; postToVendor sends the list and
 * isReference tells whether the service accepted it. The lists keep their order from start to end.
 */
#include "shell/WebForms.h"
#include "companies/CompanyStore.h"

#include "data/WebPost.h"
#include "shell/Globals.h"
#include "shell/LoginPanels.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace shell {

namespace {

// The operation is a field whose name and value are the same, such as addjob = addjob, and it
// stands first. The form's own fields come last, after the shared ones.
FormFields join(const char *operation, const FormFields &installation, const FormFields &panel)
{
    FormFields out{{QLatin1String(operation), QLatin1String(operation)}};
    out << installation << panel;
    return out;
}

} // namespace

std::optional<FormFields> installationFields()
{
    const std::optional<Installation> installation = readInstallation();

    QString bCompany, bMobile, bEmail, bWebsite, bContact, bFranchisee;
    // Without a branding row the six texts stay empty, and their fields are still sent, with empty
    // values.
    const std::optional<db::Recordset> develop = readDevelop();
    if (develop && !develop->isEmpty()) {
        bCompany = develop->text(QStringLiteral("Company"));
        bMobile = develop->text(QStringLiteral("Mobile"));
        bEmail = develop->text(QStringLiteral("email"));
        bWebsite = develop->text(QStringLiteral("WebSite"));
        bContact = develop->text(QStringLiteral("ContactPErson"));
        bFranchisee = develop->text(QStringLiteral("TINNo"));
    }

    if (!installation)
        return std::nullopt;
    const Installation &i = *installation;
    // A list of pairs, not a map, so the fields go out in the order written here. The company
    // count is rounded to a whole number before it becomes text, so 3.0 is sent as "3".
    return FormFields{
        {QStringLiteral("companyname"), i.companyName},
        {QStringLiteral("address"), i.address},
        {QStringLiteral("address2"), i.address2},
        {QStringLiteral("city"), i.city},
        // The service has always been sent a blank before "&mobile=", ending the phone.
        {QStringLiteral("phone"), i.phone + QLatin1Char(' ')},
        {QStringLiteral("mobile"), i.mobile},
        {QStringLiteral("email"), i.email},
        {QStringLiteral("website"), i.webSite},
        {QStringLiteral("software"), SoftwareId},
        {QStringLiteral("entrydate"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))},
        {QStringLiteral("accountmasters"), i.accounts},
        {QStringLiteral("itemmasters"), i.items},
        {QStringLiteral("vouchers"), i.vouchers},
        {QStringLiteral("ledgers"), i.ledgers},
        {QStringLiteral("totalcompanies"),
         QString::number(qint64(std::llround(companies::ListedCompanyCount)))},
        {QStringLiteral("bcompanyname"), bCompany},
        {QStringLiteral("bmobile"), bMobile},
        {QStringLiteral("bemail"), bEmail},
        {QStringLiteral("bwebsite"), bWebsite},
        {QStringLiteral("bcontactperson"), bContact},
        {QStringLiteral("franchiseecode"), bFranchisee},
        {QStringLiteral("gstno"), i.gstNo},
    };
}

// The field names differ from the members in one place that is easy to mix up: "qualification1"
// carries the specific qualification.
FormFields jobRequirementFields(const FormFields &installation, const JobRequirement &job)
{
    return join("addjob", installation,
                {{QStringLiteral("jobprofile"), job.jobProfile},
                 {QStringLiteral("timings"), job.timings},
                 {QStringLiteral("gender"), job.gender},
                 {QStringLiteral("qualification"), job.qualification},
                 {QStringLiteral("qualification1"), job.specificQualification},
                 {QStringLiteral("jobdescription"), job.jobDescription}});
}

// The lead's own address, city and email go under names of their own ("businessaddress",
// "businesscity", "contactemail"), because the shared fields already hold "address", "city" and
// "email" for the installation.
FormFields leadFields(const FormFields &installation, const Lead &lead)
{
    return join("addfriend", installation,
                {{QStringLiteral("businessname"), lead.businessName},
                 {QStringLiteral("businessaddress"), lead.address},
                 {QStringLiteral("businesscity"), lead.city},
                 {QStringLiteral("businessstate"), lead.state},
                 {QStringLiteral("contactpersonname"), lead.contactPerson},
                 {QStringLiteral("contactpersonno"), lead.contactNo},
                 {QStringLiteral("contactemail"), lead.email},
                 {QStringLiteral("natureofbusiness"), lead.natureOfBusiness}});
}

QString postToVendor(const FormFields &fields)
{
    // The service reads the query; the body is the fixed text every post carries.
    const QUrl url = data::VendorUrl(QStringLiteral("/testapi/"));
    // An empty text is no reference for isReference either, so a caller needs only that one test
    // for a missing host and for a failed request.
    if (!url.isValid())
        return QString();
    return data::HttpPost(url.toString(), fields);
}

bool isReference(const QString &reply)
{
    // Anchored at the start: blanks, a sign and a number with or without decimals, and anything
    // may follow. " 125 saved" gives 125 and counts; "0", "-4" and "Error 7" do not. The pattern
    // is static, so it is built once.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(reply);
    return m.hasMatch() && m.captured(1).toDouble() > 0;
}

} // namespace shell

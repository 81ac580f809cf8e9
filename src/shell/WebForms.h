#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The login window's two web forms: a job requirement and a software lead, each sent with
// the installation's own data to the vendor's service, which answers with a reference.
namespace shell {

using FormFields = QList<QPair<QString, QString>>;

struct JobRequirement
{
    QString jobProfile, timings, gender, qualification, specificQualification, jobDescription;
};

struct Lead
{
    QString businessName, address, city, state, contactPerson, contactNo, email, natureOfBusiness;
};

// The fields every form sends after its first one: the company's address, four usage
// counts, the listed companies, the branding row and the GST number. None when the company
// has no Company row (then nothing is sent). Throws DbError.
std::optional<FormFields> installationFields();

FormFields jobRequirementFields(const FormFields &installation, const JobRequirement &job);
FormFields leadFields(const FormFields &installation, const Lead &lead);

// Posts the fields, URL-encoded in the query, to the vendor's form service and returns its
// reply text;
// empty when no host is set (nothing is sent) or the request failed.
QString postToVendor(const FormFields &fields);

// A reply that begins with a number greater than 0 is the service's reference.
bool isReference(const QString &reply);

} // namespace shell

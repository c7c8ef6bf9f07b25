/*
 * Turns ids, names and indexes from a caller into checklists, steps and checked positions. The
 * lookups build on one another and pass on the first failure, so a caller can return the code as
 * it is. The pointers they hand out still belong to the step or the entity table.
 */
#include "host/src/checklists/lookup.h"

#include "host/src/job/job.h"
#include "host/src/lowlevel/failure.h"

namespace host {

int checkChecklistName(const QString& name)
{
    // The name becomes one part of a path, so it may not hold a separator. Refusing a leading dot
    // also rules out "." and "..".
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(QChar::Null))
        return fail(QOR_ERR_ARGUMENT, QString("\"%1\" cannot be the name of a checklist.").arg(name));
    return 0;
}

int checkUndamaged(const Checklist& checklist)
{
    if (checklist.damage.isEmpty())
        return 0;
    return fail(
        QOR_ERR_FORMAT,
        QString("The checklist \"%1\" is damaged and is left as it is. %2").arg(checklist.name, checklist.damage));
}

int checkActionIndex(const Checklist& checklist, int actionIndex)
{
    if (actionIndex >= 0 && actionIndex < std::ssize(checklist.actions))
        return 0;
    // Messages count actions from one: index 3 is reported as action 4. Adding 1LL widens the sum,
    // so INT_MAX does not overflow.
    return fail(
        QOR_ERR_ARGUMENT,
        QString("The checklist \"%1\" has no action %2.").arg(checklist.name, QString::number(actionIndex + 1LL)));
}

Checklist* findChecklist(const Step& step, const QString& name)
{
    const auto found = std::ranges::find(step.checklists, name, &Checklist::name);
    // The step owns the checklist, so the pointer holds until the step drops it.
    return found == step.checklists.end() ? nullptr : found->get();
}

int findChecklistAndStep(DID chkId, Checklist** checklist, Step** step)
{
    HOST_TRY(findEntity(chkId, checklist));
    return findEntity((*checklist)->parent, step);
}

int usableChecklist(DID chkId, Checklist** checklist)
{
    HOST_TRY(findEntity(chkId, checklist));
    return checkUndamaged(**checklist);
}

int namedChecklist(const Step& step, const QString& name, Checklist** checklist)
{
    *checklist = findChecklist(step, name);
    if (!*checklist)
        return fail(QOR_ERR_NOT_FOUND, QString("The step \"%1\" has no checklist \"%2\".").arg(step.name, name));
    // The pointer is already set when this fails, so callers must go by the return code and not by
    // a null test.
    return checkUndamaged(**checklist);
}

int checklistWithAction(DID chkId, int actionIndex, Checklist** checklist)
{
    HOST_TRY(usableChecklist(chkId, checklist));
    return checkActionIndex(**checklist, actionIndex);
}

} // namespace host

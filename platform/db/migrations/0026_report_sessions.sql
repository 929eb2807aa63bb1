-- The report work tables' rows carry only their session's key, no time: a
-- workstation that ended without clearing its rows (a crash, a power cut)
-- left them for good. Each session's last fill is kept here, so that a
-- sign-in can clear the rows of sessions that have filled nothing for a day.
CREATE TABLE tbInvRptSession (
    SessionKey varchar(40) PRIMARY KEY,
    LastFilled {datetime} NOT NULL
);
-- The rows already there count as filled now: a workstation printing them
-- while the schema is upgraded keeps them, and they go a day later.
INSERT INTO tbInvRptSession (SessionKey, LastFilled)
SELECT SessionKey, {now} FROM (
    SELECT SessionKey FROM tbInvRptFormulary
    UNION SELECT SessionKey FROM tbInvRptIssuance
    UNION SELECT SessionKey FROM tbInvRptMasterInvList
    UNION SELECT SessionKey FROM tbInvRptPriceList
    UNION SELECT SessionKey FROM tbInvRptForOrder
) K WHERE SessionKey IS NOT NULL;

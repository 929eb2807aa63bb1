-- The posted receiving reports by date received: the consolidated purchase
-- ledgers read a month of every location's reports from it.
CREATE INDEX ix_tbInvRRHeader_PostedDate ON tbInvRRHeader (TransDate, RecordNumber)
    WHERE SummaryCode = 'PU' AND Status = 'P';

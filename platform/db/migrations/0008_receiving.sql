-- The pending receiving reports and returns, which the lists total, among
-- hundreds of thousands of posted ones.
CREATE INDEX ix_tbInvRRHeader_Pending ON tbInvRRHeader (SummaryCode, RecordNumber) WHERE Status IS NULL;

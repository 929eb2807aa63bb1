-- The pending transfers of the user's source locations, which the transfer
-- list totals, among the many posted ones.
CREATE INDEX ix_tbInvWithdrawHeader_Pending ON tbInvWithdrawHeader (LocationID, TransNum) WHERE Status IS NULL;

-- The for-order reports print each item's floor beside its ceiling.
ALTER TABLE tbInvRptForOrder ADD COLUMN Floor numeric(18,4);

-- Stock-card lines that moved ADSStock rather than OnHand. No other column
-- tells them apart, and the balances read from the card (the running
-- balance, a count's later lines, the recompute) leave them out.
ALTER TABLE tbInvStockCard ADD COLUMN isADS integer NOT NULL DEFAULT 0;
-- Lines posted before the mark from receiving lines marked ADS.
UPDATE tbInvStockCard SET isADS = 1
WHERE SummaryCode IN ('PU', 'RS') AND EXISTS (
    SELECT 1 FROM tbInvRRDetails d
    WHERE d.RecordNumber = tbInvStockCard.RRecordNumber AND d.ItemID = tbInvStockCard.ItemID AND d.isADS = 1);

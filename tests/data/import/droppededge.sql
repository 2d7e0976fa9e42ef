-- The first row inserted into edge is dropped without an error.
CREATE TABLE dropped (tablename text PRIMARY KEY);
CREATE FUNCTION drop_first() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO dropped VALUES (TG_TABLE_NAME) ON CONFLICT DO NOTHING;
    IF FOUND THEN RETURN NULL; END IF;
    RETURN NEW;
END $$;
CREATE TRIGGER drop_first BEFORE INSERT ON edge FOR EACH ROW EXECUTE FUNCTION drop_first();
